#pragma once
// The last login's token, per game id, in the settings store under
// "lastKeltoUserToken_" + game id. It is kept sealed under the device key
// (DataFolder()/Kelto/device.key) and bound to that key name, so that a
// value copied under another game id's key reads as none. A plain token
// text found there is still read as it is; a value sealed the old way,
// bound to no name, is read and sealed again the new way; a sealed value
// that does not open reads as none.

#include <filesystem>
#include <string>
#include <string_view>

namespace KeltoServices {

struct TokenStore {
  static std::string KeyFor(std::string_view gameId);
  static std::filesystem::path DeviceKeyFile();
  // Seals and stores `token`; when sealing fails the token is not stored
  // (never in the clear) and the failure is logged.
  static void Save(std::string_view gameId, std::string_view token);
  // The stored token, or "" when there is none or it does not open.
  static std::string Load(std::string_view gameId);
};

}  // namespace KeltoServices
