#pragma once
// The logged-in player, as the verified id token names them.

#include <string>

namespace KeltoEntities {

struct KeltoUser {
  std::string PublicKey;  // secp256k1 public key, hexadecimal
  std::string Name;
  std::string Email;
  std::string ProfileImageUrl;

  KeltoUser() = default;
  explicit KeltoUser(std::string publicKey) : PublicKey(std::move(publicKey)) {}
  // Note the order: the public key comes last.
  KeltoUser(std::string name, std::string email, std::string profileImageUrl, std::string publicKey)
      : PublicKey(std::move(publicKey)),
        Name(std::move(name)),
        Email(std::move(email)),
        ProfileImageUrl(std::move(profileImageUrl)) {}

  bool operator==(const KeltoUser&) const = default;
};

}  // namespace KeltoEntities
