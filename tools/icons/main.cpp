// icons: draws the game's UI pictures and writes them as PNG files under an
// asset folder (the repository's assets/ by default). The pictures are
// committed; run this after changing a drawing.

#include <filesystem>
#include <iostream>

#include "platform/render/png.h"
#include "tools/icons/icons.h"

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && std::string(argv[1]).starts_with("-"))) {
    std::cerr << "usage: icons [ASSET_DIR]\n";
    return 2;
  }
  const std::filesystem::path root = argc == 2 ? argv[1] : TF_ASSET_DIR;
  for (const icons::Icon& icon : icons::DrawAll()) {
    const std::filesystem::path file = root / (icon.path + ".png");
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    if (!platform::WritePng(file.string(), icon.image, &error)) {
      std::cerr << "icons: " << error << "\n";
      return 1;
    }
    std::cout << file.string() << "\n";
  }
  return 0;
}
