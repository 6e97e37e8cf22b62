// The folders of platform/ include one another in one direction only: down
// the layers drawn in platform/README.md.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/scratch.h"

namespace {

namespace fs = std::filesystem;

// The platform folder an #include line names ("platform/render/gl/x.h" names
// render), or "" when it names none.
std::string IncludedFolder(const std::string& line) {
  // Blanks may stand before the #, but a line whose first other character is something else, such
  // as a // comment or plain code, names no folder.
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return "";
  i = line.find_first_not_of(" \t", i + 1);
  if (line.compare(i, 7, "include") != 0) return "";
  // Blanks between the word and its opening quote or bracket are skipped too. Finding neither of
  // the two there ends the match, as with an include of a macro.
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) return "";
  const std::string prefix = "platform/";
  // The prefix must follow the quote or bracket directly, so "game/platform/x.h" does not count.
  if (line.compare(i + 1, prefix.size(), prefix) != 0) return "";
  const size_t start = i + 1 + prefix.size();
  const size_t slash = line.find('/', start);
  const size_t close = line.find_first_of("\">", start);
  // The slash that ends the folder must come before the closing quote or bracket.
  // "platform/README.md" has none and gives "", and a slash in a comment after the include is not
  // taken for one in the path.
  if (slash == std::string::npos || close == std::string::npos || slash > close) return "";
  return line.substr(start, slash - start);
}

// Folder to layer (0 the bottom), from the lines of the ```layers block, the
// top line first. `error` names a folder that stands on two lines.
std::map<std::string, int> ParseLayers(const std::string& text, std::string& error) {
  // The rows are collected first, because a row's layer number depends on how many rows follow it.
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(text);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (!inside) {
      // Only a line that is exactly this opens the block; the text before it is skipped.
      inside = line == "```layers";
      continue;
    }
    if (line.rfind("```", 0) == 0) break;
    std::istringstream words(line);
    std::vector<std::string> folders;
    for (std::string w; words >> w;) folders.push_back(w);
    // A blank line inside the block takes up no layer number.
    if (!folders.empty()) lines.push_back(folders);
  }
  std::map<std::string, int> layers;
  // The last row gets 0. With the rows "ui window", "render" and "math", ui and window get 2,
  // render 1 and math 0. A folder met again keeps its first layer and only sets `error`, which is
  // otherwise left as the caller passed it, so it must start out empty.
  for (size_t n = 0; n < lines.size(); ++n)
    for (const std::string& f : lines[n])
      if (!layers.emplace(f, static_cast<int>(lines.size() - 1 - n)).second) error = f + " stands on two lines";
  return layers;
}

// "" when `from` may include `to`, else why not.
std::string Refusal(const std::map<std::string, int>& layers, const std::string& from, const std::string& to) {
  // This comes before the lookups, so a folder may include itself even when it is on no layer.
  if (from == to) return "";
  const auto a = layers.find(from), b = layers.find(to);
  if (a == layers.end()) return from + " is on no layer";
  if (b == layers.end()) return to + " is on no layer";
  // Folders on one row may not include each other in either direction.
  if (b->second == a->second) return from + " and " + to + " share a layer";
  if (b->second > a->second) return to + " lies above " + from;
  return "";
}

std::string ReadAll(const fs::path& path) {
  // A file that cannot be opened reads as "". ParseLayers then returns no layers and no error, and
  // the check that each folder has a row is what fails.
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Layers, TheMatcherFindsTheFolderAnIncludeNames) {
  const struct {
    const char* line;
    const char* folder;
  } cases[] = {
      {"#include \"platform/render/color.h\"", "render"},
      {"#include <platform/ui/image.h>", "ui"},
      {"  #  include \"platform/render/gl/ui_pass.h\"", "render"},
      {"#include \"platform/math/math.h\"  // Vec2", "math"},
      {"#include \"platform/README.md\"", ""},
      {"#include \"game/platform/x.h\"", ""},
      {"#include <vector>", ""},
      {"// #include \"platform/ui/image.h\"", ""},
      {"#define X \"platform/ui/image.h\"", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(IncludedFolder(c.line), c.folder) << c.line;
}

TEST(Layers, AFolderIncludesOnlyFoldersOnLowerLines) {
  std::string error;
  // The sample has text before the block, a blank row inside it and a folder name after it, none
  // of which may add a layer.
  const auto layers = ParseLayers("text\n```layers\nui window\n\nrender\nmath\n```\nui\n", error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(layers.size(), 4u);  // the line after the block is not a layer
  const struct {
    const char* from;
    const char* to;
    bool allowed;
  } cases[] = {
      {"ui", "render", true},      {"ui", "math", true},    {"render", "render", true},
      {"render", "ui", false},     {"math", "render", false}, {"ui", "window", false},
      {"ui", "audio", false},      {"audio", "math", false},
  };
  // Only whether a refusal is given is compared, not its wording.
  for (const auto& c : cases)
    EXPECT_EQ(Refusal(layers, c.from, c.to).empty(), c.allowed) << c.from << " -> " << c.to;

  // `error` is still empty here, since the assertion above stops the test otherwise.
  ParseLayers("```layers\nui\nrender ui\n```\n", error);
  EXPECT_EQ(error, "ui stands on two lines");
}

TEST(Layers, EveryPlatformIncludeRunsDownTheLayers) {
  std::string error;
  const auto layers = ParseLayers(ReadAll(tests::SourcePath("platform/README.md")), error);
  ASSERT_EQ(error, "");
  const fs::path root = tests::SourcePath("platform");
  // A new folder must get a row in the README even if none of its files includes another folder.
  for (const auto& entry : fs::directory_iterator(root)) {
    if (entry.is_directory()) {
      EXPECT_TRUE(layers.count(entry.path().filename().string()))
          << entry.path().filename() << " is on no line of platform/README.md";
    }
  }

  std::vector<std::string> found;
  size_t includes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".cc")) continue;
    // The first part of the path below platform/ is the folder, so render/gl/x.h belongs to
    // render. For a file directly in platform/ it is the file's own name, which has to be on a row
    // before the file may include a platform folder.
    const std::string from = fs::relative(entry.path(), root).begin()->string();
    std::ifstream in(entry.path());
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      ++n;
      const std::string to = IncludedFolder(line);
      if (to.empty()) continue;
      ++includes;
      // Refusals are gathered rather than asserted one by one, so a single run lists them together
      // with file and line.
      if (const std::string why = Refusal(layers, from, to); !why.empty())
        found.push_back(fs::relative(entry.path(), tests::SourcePath("")).string() + ":" + std::to_string(n) +
                        ": " + why);
    }
  }
  // Without a floor on the count, a wrong root or a matcher that finds nothing would let the test
  // pass with nothing checked.
  EXPECT_GT(includes, 100u);
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

}  // namespace
