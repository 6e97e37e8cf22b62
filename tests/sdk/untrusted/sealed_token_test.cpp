// The stored login token is sealed to its key name: a value moved under
// another game id's key does not open there, and a value sealed the old way
// (bound to no name) opens once and is sealed again, bound.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/crypto/device_cipher.h"
#include "platform/settings/settings.h"
#include "sdk/auth/token_store.h"
#include "tests/common/scratch.h"

namespace {

using KeltoServices::TokenStore;
using platform::crypto::DeviceCipher;

constexpr const char* kToken = "eyJhbGciOiJFUzI1NiJ9.eyJzdWIiOiJvbGQifQ.c2ln";

TEST(SealedToken, AValueMovedUnderAnotherKeyDoesNotOpen) {
  tests::ScratchData data;
  TokenStore::Save("g1", kToken);
  const std::string sealed = platform::Settings().GetString("lastKeltoUserToken_g1");
  ASSERT_TRUE(DeviceCipher::IsSealed(sealed));
  EXPECT_FALSE(DeviceCipher::IsOldStyle(sealed));
  // Other game ids, one that differs by a character, the empty one.
  for (const char* other : {"g2", "g1x", "G1", ""}) {
    SCOPED_TRACE(other);
    platform::Settings().SetString(TokenStore::KeyFor(other), sealed);
    EXPECT_EQ(TokenStore::Load(other), "");
  }
  EXPECT_EQ(TokenStore::Load("g1"), kToken);
}

TEST(SealedToken, AnOldStyleValueOpensOnceAndIsSealedAgainToItsKey) {
  tests::ScratchData data;
  // A device key and a value that an earlier version sealed with it.
  std::filesystem::create_directories(TokenStore::DeviceKeyFile().parent_path());
  std::ofstream(TokenStore::DeviceKeyFile(), std::ios::binary) << "tarnfell-old-style-seal-key-0001";
  const std::string old =
      "kelto-sealed:v1:ONwLeAH1-kwV41Mr79UuhtJ-ATy1ZB9wZVDvxuaSzMNaMHGBe8gpwy59yYdQ3TyNMCgNlFiJEipJ7abVZwwU4CjN09Zfkh"
      "2LoZtjAZrBoNwExKHb";
  ASSERT_TRUE(DeviceCipher::IsOldStyle(old));
  platform::Settings().SetString("lastKeltoUserToken_g1", old);

  EXPECT_EQ(TokenStore::Load("g1"), kToken);
  const std::string resealed = platform::Settings().GetString("lastKeltoUserToken_g1");
  EXPECT_TRUE(DeviceCipher::IsSealed(resealed));
  EXPECT_FALSE(DeviceCipher::IsOldStyle(resealed));
  EXPECT_EQ(resealed.find(kToken), std::string::npos);
  EXPECT_EQ(TokenStore::Load("g1"), kToken);
  EXPECT_EQ(platform::Settings().GetString("lastKeltoUserToken_g1"), resealed) << "sealed again only once";
  // From now on it is bound to its key.
  platform::Settings().SetString("lastKeltoUserToken_g2", resealed);
  EXPECT_EQ(TokenStore::Load("g2"), "");
  // A changed old-style value is no token, and is left as it is.
  std::string bad = old;
  bad[old.size() / 2] = bad[old.size() / 2] == 'A' ? 'B' : 'A';
  platform::Settings().SetString("lastKeltoUserToken_g3", bad);
  EXPECT_EQ(TokenStore::Load("g3"), "");
  EXPECT_EQ(platform::Settings().GetString("lastKeltoUserToken_g3"), bad);
}

}  // namespace
