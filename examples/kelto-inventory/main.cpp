// kelto-inventory [GAME_ID]: logs the player in from the token that the last
// login stored for GAME_ID (KeltoDemo by default), then lists the player's
// avatars and items, one line each: "avatar <token id>: <fields>".
//
// The deployment's settings come from $KELTO_CONFIG (or the user's config
// folder) and the stored login from the data folder, as for the game.
// Exit status: 0 listed, 1 failed (the reason on stderr).

#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include <kelto/kelto.h>

namespace {

using KeltoEntities::DNA::KeltoDNADefaultAvatar;
using KeltoEntities::DNA::KeltoDNADefaultItem;
using KeltoServices::DNA::KeltoDNAFilter;

// Runs the facade's work from this program's own loop until `done()`, for at
// most two minutes.
template <class F>
bool PollUntil(KeltoServices::KeltoCore& core, F done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    core.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

int Fail(const std::string& why) {
  std::cerr << "kelto-inventory: " << why << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string gameId = argc > 1 ? argv[1] : "KeltoDemo";
  std::cout << "Kelto " << KELTO_VERSION_STRING << "\n";
  try {
    KeltoConsts::ServicesEnv::Load();
    KeltoServices::KeltoCore core(gameId, /*enableDebug=*/false);

    std::optional<std::string> failure;
    bool loggedIn = false;
    core.AuthenticateLastUser([&](const KeltoEntities::KeltoUser&) { loggedIn = true; },
                              [&](const std::string& why) { failure = why; });
    if (!PollUntil(core, [&] { return loggedIn || failure; })) return Fail("no answer to the login");
    if (failure) return Fail(*failure);
    const KeltoEntities::KeltoUser user = *core.CurrentUser;
    std::cout << "user " << user.Name << " <" << user.Email << ">\n";

    bool avatarsDone = false, itemsDone = false;
    auto onFailure = [&](const std::string& why) { failure = why; };
    core.GetUserAvatars<KeltoDNADefaultAvatar>(
        user, KeltoDNAFilter::DefaultAvatarFilter(),
        [&](std::vector<std::shared_ptr<KeltoDNADefaultAvatar>>& avatars) {
          for (const auto& a : avatars) std::cout << "avatar " << core.GetAssetId(a) << ": " << a->ToString() << "\n";
          avatarsDone = true;
        },
        onFailure);
    if (!PollUntil(core, [&] { return avatarsDone || failure; })) return Fail("no answer for the avatars");
    if (failure) return Fail(*failure);

    core.GetUserItems<KeltoDNADefaultItem>(
        user, KeltoDNAFilter::DefaultItemFilter(),
        [&](std::vector<std::shared_ptr<KeltoDNADefaultItem>>& items) {
          for (const auto& i : items) std::cout << "item " << core.GetAssetId(i) << ": " << i->ToString() << "\n";
          itemsDone = true;
        },
        onFailure);
    if (!PollUntil(core, [&] { return itemsDone || failure; })) return Fail("no answer for the items");
    if (failure) return Fail(*failure);
    // The usage reports still on their way.
    PollUntil(core, [&] { return !core.Poll(); });
  } catch (const kelto::Error& e) {
    return Fail(std::string(kelto::ToString(e.kind())) + " " + e.where() + ": " + e.what());
  }
  return 0;
}
