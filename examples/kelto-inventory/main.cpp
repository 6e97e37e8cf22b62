// kelto-inventory [GAME_ID] [--legacy TEXT]: logs the player in from the
// token that the last login stored for GAME_ID (KeltoDemo by default), then
// lists the player's avatars and items, one line each: "avatar <token id>:
// <fields>". With --legacy it then reads the first avatar again by its token
// id ("token <id>: <fields>"), attaches TEXT to it as a legacy record and
// lists the avatar's records ("legacy <id>: <text>").
//
// The deployment's settings come from $KELTO_CONFIG (or the user's config
// folder) and the stored login from the data folder, as for the game.
// Exit status: 0 listed, 1 failed (the reason on stderr).

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

// Reads avatar `assetId` again through the contract service, adds `text` to
// it through the legacy service and lists its records.
int ShowLegacy(KeltoServices::KeltoCore& core, const std::string& gameId, const KeltoEntities::KeltoUser& user,
               const std::string& assetId, const std::string& text) {
  std::optional<std::string> failure;
  auto onFailure = [&](const std::string& why) { failure = why; };
  auto contracts = core.smartContractHandle();
  bool fetched = false;
  contracts.GetAvatar<KeltoDNADefaultAvatar>(
      user, KeltoDNAFilter::DefaultAvatarFilter(), assetId,
      [&](std::shared_ptr<KeltoDNADefaultAvatar> avatar) {
        std::cout << "token " << contracts.GetAssetId(avatar) << ": " << avatar->ToString() << "\n";
        fetched = true;
      },
      onFailure);
  if (!PollUntil(core, [&] { return fetched || failure; })) return Fail("no answer for token " + assetId);
  if (failure) return Fail(*failure);

  auto legacy = core.legacyServiceHandle();
  bool added = false;
  legacy.AddAssetLegacy(
      KeltoEntities::KeltoLegacyRecord(KeltoEnums::LegacyRecordTypeEnum::Achievement, assetId, gameId, text),
      KeltoEnums::KeltoAssetType::avatar, user.PublicKey, [&] { added = true; }, onFailure);
  if (!PollUntil(core, [&] { return added || failure; })) return Fail("no answer to the legacy record");
  if (failure) return Fail(*failure);

  std::optional<std::vector<KeltoEntities::KeltoLegacyRecord>> records;
  legacy.GetAssetLegacy(
      assetId, KeltoEnums::KeltoAssetType::avatar, gameId, user.PublicKey,
      [&](std::vector<KeltoEntities::KeltoLegacyRecord> got) { records = std::move(got); }, onFailure);
  if (!PollUntil(core, [&] { return records || failure; })) return Fail("no answer for the legacy records");
  if (failure) return Fail(*failure);
  for (const auto& r : *records) std::cout << "legacy " << r.assetId << ": " << r.data << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string gameId = "KeltoDemo";
  std::optional<std::string> legacyText;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--legacy" && i + 1 < argc)
      legacyText = argv[++i];
    else if (arg.rfind("--", 0) == 0)
      return Fail("usage: kelto-inventory [GAME_ID] [--legacy TEXT]");
    else
      gameId = arg;
  }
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
    std::string firstAvatar;
    auto onFailure = [&](const std::string& why) { failure = why; };
    core.GetUserAvatars<KeltoDNADefaultAvatar>(
        user, KeltoDNAFilter::DefaultAvatarFilter(),
        [&](std::vector<std::shared_ptr<KeltoDNADefaultAvatar>>& avatars) {
          for (const auto& a : avatars) std::cout << "avatar " << core.GetAssetId(a) << ": " << a->ToString() << "\n";
          if (!avatars.empty()) firstAvatar = core.GetAssetId(avatars.front());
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
    if (legacyText) {
      if (firstAvatar.empty()) return Fail("no avatar to attach a legacy record to");
      if (const int status = ShowLegacy(core, gameId, user, firstAvatar, *legacyText)) return status;
    }
    // The usage reports still on their way.
    PollUntil(core, [&] { return !core.Poll(); });
  } catch (const kelto::Error& e) {
    return Fail(std::string(kelto::ToString(e.kind())) + " " + e.where() + ": " + e.what());
  }
  return 0;
}
