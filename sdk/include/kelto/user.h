#pragma once
// The logged-in player, as the verified id token names them.

#include <string>

namespace KeltoEntities {

/// The logged-in player, as the verified id token names them.
struct KeltoUser {
  std::string PublicKey;        ///< secp256k1 public key, hexadecimal
  std::string Name;             ///< the name the identity service gives
  std::string Email;            ///< the e-mail address the identity service gives
  std::string ProfileImageUrl;  ///< the address of the profile picture; may be empty

  /// A user with no fields set.
  KeltoUser() = default;
  /// A user known by the public key alone.
  explicit KeltoUser(std::string publicKey) : PublicKey(std::move(publicKey)) {}
  /// Note the order: the public key comes last.
  KeltoUser(std::string name, std::string email, std::string profileImageUrl, std::string publicKey)
      : PublicKey(std::move(publicKey)),
        Name(std::move(name)),
        Email(std::move(email)),
        ProfileImageUrl(std::move(profileImageUrl)) {}

  /// Users are equal when every field is.
  bool operator==(const KeltoUser&) const = default;
};

}  // namespace KeltoEntities
