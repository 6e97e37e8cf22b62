// kelto legacy list --asset-type T --asset-id N [--game ID] --public-key HEX [--id-token JWT]
// kelto legacy add  --asset-type T --asset-id N --data TEXT [--game ID] --public-key HEX [--id-token JWT]
// Legacy records of one token through the facade; the token id stands in
// for a fetched record. The requests carry --id-token, else the login
// stored for the game id, as the caller's credential.

#include "platform/ethereum/uint256.h"
#include "sdk/services/kelto_legacy_service.h"
#include "tools/kelto/asset_command_support.h"

namespace {

// CLI11 writes the parsed values into these fields by reference, after the registering function
// has returned. Each subcommand therefore keeps its own instance in a shared pointer, which its
// action also holds.
struct Options {
  std::string assetType, assetId, data, gameId, publicKey, idToken;
  double timeout = 120;
};

// Any other name becomes `gem`. This relies on the option's own check, which lets only the three
// names through, so a new type has to be added in both places.
KeltoEnums::KeltoAssetType AssetType(const std::string& name) {
  if (name == "avatar") return KeltoEnums::KeltoAssetType::avatar;
  if (name == "item") return KeltoEnums::KeltoAssetType::item;
  return KeltoEnums::KeltoAssetType::gem;
}

// An object the facade knows as the token `assetId`.
std::shared_ptr<const void> AssetFor(KeltoServices::KeltoCore& core, const std::string& assetId) {
  platform::eth::uint256 id;
  try {
    // A parse error is rethrown with the option's name in front, so that the message on stderr
    // says which argument was wrong.
    id = platform::eth::ParseDecimal(assetId);
  } catch (const std::exception& e) {
    throw kelto::Failure(std::string("--asset-id: ") + e.what());
  }
  // The integer's value is not used. The object serves only as an identity, which the table ties
  // to the token id.
  auto asset = std::make_shared<int>(0);
  core.smartContract()->AddAssetToIdTable(asset, id);
  return asset;
}

// Without `--id-token` the service keeps the token source it already has. It has to be called
// before the request is started. The lambda holds its own copy of the token.
void UseIdToken(KeltoServices::KeltoCore& core, const Options& o) {
  if (o.idToken.empty()) return;
  core.legacyService()->idToken = [token = o.idToken] { return token; };
}

// `o` must outlive the parsing of the command line, because the options keep references to its
// fields.
void AddCommon(CLI::App* sub, Options& o) {
  sub->add_option("--asset-type", o.assetType, "avatar, item or gem")
      ->required()
      ->check(CLI::IsMember({"avatar", "item", "gem"}));
  sub->add_option("--asset-id", o.assetId, "The token id in decimal")->required();
  sub->add_option("--public-key", o.publicKey, "The player's public key (hex)")->required();
  sub->add_option("--id-token", o.idToken, "The caller's id token for the service; else the stored login's");
  sub->add_option("--timeout", o.timeout, "Seconds to wait for the service")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
}

const bool registered = kelto::RegisterCommand([](CLI::App& app, kelto::Commands& commands) {
  auto* legacy = app.add_subcommand("legacy", "Legacy records of one token");
  // Exactly one of `list` and `add` has to be given; `legacy` alone is a usage error.
  legacy->require_subcommand(1);

  auto* list = legacy->add_subcommand("list", "Print every legacy record of a token");
  auto lo = std::make_shared<Options>();
  AddCommon(list, *lo);
  list->add_option("--game", lo->gameId, "Game id to read for; else the facade's own");
  commands.Run(list, [lo] {
    // The engine comes before the facade, so it exists while the facade is in use and is destroyed
    // after it.
    platform::Engine engine;
    KeltoServices::KeltoCore core("KeltoDemo");
    kelto::UserFor(core, lo->publicKey);
    UseIdToken(core, *lo);
    // One of these two being set is what ends the wait below; the callbacks fill them while the
    // frame loop is stepped.
    std::optional<nlohmann::ordered_json> printed;
    std::optional<std::string> failure;
    core.GetLegacyRecords(
        AssetFor(core, lo->assetId), AssetType(lo->assetType),
        [&](std::vector<KeltoEntities::KeltoLegacyRecord> records) {
          // Started as an array so that a token without records prints `[]` and not `null`. The
          // empty array still counts as an answer and ends the wait.
          nlohmann::ordered_json out = nlohmann::ordered_json::array();
          for (const auto& r : records) out.push_back(kelto::LegacyJson(r));
          printed = std::move(out);
        },
        lo->gameId, [&](const std::string& why) { failure = why; });
    // Throws if neither callback has run within `--timeout` seconds, so past this line one of the
    // two is set.
    kelto::RunUntil(engine, [&] { return printed || failure; }, lo->timeout, "from the legacy service");
    if (failure) throw kelto::Failure(*failure);
    return kelto::Print(*printed);
  });

  auto* add = legacy->add_subcommand("add", "Add one legacy record to a token");
  auto ao = std::make_shared<Options>();
  AddCommon(add, *ao);
  // Set before the option is added, because `capture_default_str` takes the text for the help from
  // the current value.
  ao->gameId = "KeltoDemo";
  add->add_option("--data", ao->data, "The record text")->required();
  add->add_option("--game", ao->gameId, "Game id the record belongs to")->capture_default_str();
  commands.Run(add, [ao] {
    platform::Engine engine;
    // The game id goes in through the facade here, as the call that adds a record has no argument
    // for it, unlike the one that lists them.
    KeltoServices::KeltoCore core(ao->gameId);
    kelto::UserFor(core, ao->publicKey);
    UseIdToken(core, *ao);
    std::optional<nlohmann::ordered_json> printed;
    std::optional<std::string> failure;
    core.AddLegacyRecord(
        AssetFor(core, ao->assetId), AssetType(ao->assetType), ao->data,
        [&](const KeltoEntities::KeltoLegacyRecord& r) { printed = kelto::LegacyJson(r); },
        [&](const std::string& why) { failure = why; });
    kelto::RunUntil(engine, [&] { return printed || failure; }, ao->timeout, "from the legacy service");
    if (failure) throw kelto::Failure(*failure);
    return kelto::Print(*printed);
  });
});

}  // namespace
