// kelto address PUBLIC_KEY_HEX

#include "sdk/auth/player_address.h"
#include "tools/kelto/command.h"

namespace {

const bool registered = kelto::RegisterCommand([](CLI::App& app, kelto::Commands& commands) {
  auto* sub = app.add_subcommand("address", "Print the player address of a secp256k1 public key");
  // The options are parsed after this callback has returned, so the string is shared: the action's
  // copy of the pointer keeps alive the place that the parser writes to.
  auto key = std::make_shared<std::string>();
  sub->add_option("PUBLIC_KEY_HEX", *key, "Compressed or uncompressed SEC public key in hexadecimal")->required();
  commands.Run(sub, [key] { return kelto::Print({{"PublicKey", *key}, {"Address", KeltoUtils::PlayerAddress(*key)}}); });
});

}  // namespace
