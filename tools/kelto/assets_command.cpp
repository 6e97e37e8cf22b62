// kelto avatars|items [--public-key HEX] [--filter avatar|item|PATH]
//                     [--record avatar|item|custom-avatar] [--game-id ID]
// The player's tokens through the facade with its debug flag set, so that an
// override file in the data folder applies; printed in fetched order.

#include "platform/ethereum/uint256.h"
#include "sdk/dna/kelto_dna_custom_avatar.h"
#include "sdk/dna/kelto_dna_default_avatar.h"
#include "sdk/dna/kelto_dna_default_item.h"
#include "sdk/services_env.h"
#include "tools/kelto/asset_command_support.h"

namespace {

using KeltoServices::DNA::KeltoDNAFilter;

using kelto::LoadFilter;

struct Options {
  std::string publicKey, filter, record, gameId = "KeltoDemo";
  double timeout = 120;
};

// T is the record type to fill. The request only gets going here; its answer arrives through one
// of the two callbacks while RunUntil steps the engine.
template <class T>
int Fetch(bool avatars, const Options& o) {
  platform::Engine engine;
  KeltoServices::KeltoCore core(o.gameId, /*enableDebug=*/true);
  const KeltoDNAFilter filter = LoadFilter(o.filter);
  const auto user = kelto::UserFor(core, o.publicKey);
  // Both are optional so that "no answer yet" differs from an empty answer: a player without
  // tokens still sets `printed`, to an empty array, and the wait ends.
  std::optional<nlohmann::ordered_json> printed;
  std::optional<std::string> failure;
  auto onComplete = [&](std::vector<std::shared_ptr<T>>& list) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& r : list) {
      auto j = kelto::RecordJson(*r);
      j["token_id"] = core.GetAssetId(r);
      out.push_back(std::move(j));
    }
    printed = std::move(out);
  };
  auto onFailure = [&](const std::string& why) { failure = why; };
  if (avatars)
    core.GetUserAvatars<T>(user, filter, onComplete, onFailure);
  else
    core.GetUserItems<T>(user, filter, onComplete, onFailure);
  kelto::RunUntil(engine, [&] { return printed || failure; }, o.timeout, "from the node");
  // RunUntil throws on a timeout, so from here on at least one of the two is set, and ruling out a
  // failure first makes it valid to read `printed`.
  if (failure) throw kelto::Failure(*failure);
  return kelto::Print(*printed);
}

void Register(CLI::App& app, kelto::Commands& commands, bool avatars) {
  const char* kind = avatars ? "avatar" : "item";
  auto* sub = app.add_subcommand(avatars ? "avatars" : "items",
                                 avatars ? "Print the player's avatars" : "Print the player's items");
  // Shared with the action below, because parsing fills these fields after Register has returned.
  auto o = std::make_shared<Options>();
  // The defaults have to be set before the options are added, since capture_default_str takes the
  // value for the help text at that moment. Giving --filter does not change --record, or the
  // reverse.
  o->filter = kind;
  o->record = kind;
  sub->add_option("--public-key", o->publicKey, "The player's public key (hex); else the stored login");
  sub->add_option("--filter", o->filter, "avatar, item, or the path of a filter file")->capture_default_str();
  sub->add_option("--record", o->record, "Record type to fill")
      ->check(CLI::IsMember({"avatar", "item", "custom-avatar"}))
      ->capture_default_str();
  sub->add_option("--game-id", o->gameId, "Game id of the stored login")->capture_default_str();
  sub->add_option("--timeout", o->timeout, "Seconds to wait for the whole fetch")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  commands.Run(sub, [o, avatars] {
    if (o->record == "avatar") return Fetch<KeltoEntities::DNA::KeltoDNADefaultAvatar>(avatars, *o);
    if (o->record == "item") return Fetch<KeltoEntities::DNA::KeltoDNADefaultItem>(avatars, *o);
    // The IsMember check leaves "custom-avatar" as the one value that gets here. A name added to
    // that list needs its own branch above, or it would be fetched as this type.
    return Fetch<Tarnfell::KeltoIntegration::KeltoDNACustomAvatar>(avatars, *o);
  });
}

const bool registered = kelto::RegisterCommand([](CLI::App& app, kelto::Commands& commands) {
  Register(app, commands, true);
  Register(app, commands, false);
});

}  // namespace
