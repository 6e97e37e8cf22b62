/*
 * Keeps one login token per game id in the settings store, sealed with a cipher built on the
 * device key file. Saving and loading derive the same settings name from the game id and hand it
 * to the cipher too, so both must go on using KeyFor. A std::exception raised while sealing,
 * opening or touching the store is logged here, and a load then gives an empty string.
 */
#include "sdk/auth/token_store.h"

#include <optional>

#include "platform/crypto/device_cipher.h"
#include "platform/log/log.h"
#include "platform/settings/data_folder.h"
#include "platform/settings/settings.h"
#include "sdk/services_env.h"

namespace KeltoServices {

std::string TokenStore::KeyFor(std::string_view gameId) {
  return std::string(KeltoConsts::ServicesEnv::TokenStoreKeyName) + "_" + std::string(gameId);
}

std::filesystem::path TokenStore::DeviceKeyFile() { return platform::DataFolder() / "Kelto" / "device.key"; }

void TokenStore::Save(std::string_view gameId, std::string_view token) {
  try {
    const platform::crypto::DeviceCipher cipher(DeviceKeyFile());
    const std::string key = KeyFor(gameId);
    platform::Settings().SetString(key, cipher.Seal(token, key));
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("KeltoAuth- cannot store the login token: ") + e.what());
  }
}

std::string TokenStore::Load(std::string_view gameId) {
  const std::string key = KeyFor(gameId);
  try {
    // A read of the store that fails throws (it is not taken for "no token").
    const std::string stored = platform::Settings().GetString(key, "");
    // Unsealed text is returned before a cipher is built, so reading it does not need the device
    // key.
    if (!platform::crypto::DeviceCipher::IsSealed(stored)) return stored;
    const platform::crypto::DeviceCipher cipher(DeviceKeyFile());
    std::optional<std::string> token = cipher.Open(stored, key);
    // An old-style value opens this once; from now on it is bound to its name.
    if (token && platform::crypto::DeviceCipher::IsOldStyle(stored))
      platform::Settings().SetString(key, cipher.Seal(*token, key));
    return token.value_or("");
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("KeltoAuth- cannot read the stored login token: ") + e.what());
    return "";
  }
}

}  // namespace KeltoServices
