// The SDK's token store as the page runs it: one command per page load, so
// that a test can seal, reload and read again. Arguments: DATA_DIR COMMAND
// GAME_ID [VALUE], with COMMAND one of
//   save   TokenStore::Save(GAME_ID, VALUE); prints "stored <settings value>"
//   load   prints "loaded <TokenStore::Load(GAME_ID)>"
//   set    writes VALUE as the settings value of GAME_ID's key (a copy or a change)

#include <cstdio>
#include <string>

#include "platform/settings/data_folder.h"
#include "platform/settings/settings.h"
#include "sdk/auth/token_store.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::puts("usage: DATA_DIR save|load|set GAME_ID [VALUE]");
    return 2;
  }
  platform::SetDataFolder(argv[1]);
  const std::string command = argv[2], game = argv[3], value = argc > 4 ? argv[4] : "";
  const std::string key = KeltoServices::TokenStore::KeyFor(game);
  if (command == "save") {
    KeltoServices::TokenStore::Save(game, value);
    std::printf("stored %s\n", platform::Settings().GetString(key, "").c_str());
  } else if (command == "load") {
    std::printf("loaded %s\n", KeltoServices::TokenStore::Load(game).c_str());
  } else if (command == "set") {
    platform::Settings().SetString(key, value);
    std::printf("set %s\n", value.c_str());
  } else {
    std::printf("unknown command %s\n", command.c_str());
    return 2;
  }
  return 0;
}
