/*
 * Checks a JWS signature against a public key given as a JWK, using OpenSSL. VerifyJwsSignature
 * first matches the key's stated use and algorithm, then has EcKey or RsaKey decode the members
 * and build a key through FromParams. An ES256 signature is also recoded to DER, after which both
 * algorithms share one SHA-256 verification. A failed step ends the check with false and a reason
 * in `why`, if the caller passed one.
 */
#include "platform/crypto/jws_signature.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::crypto {
namespace {

// The free function is part of the type, so each owner below is as small as a raw pointer and
// cannot be paired with the wrong free call.
template <auto Free>
struct Deleter {
  template <class T>
  void operator()(T* p) const {
    Free(p);
  }
};
using PKey = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using PKeyCtx = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX_free>>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX_free>>;
using ParamBld = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM_free>>;
using Bn = std::unique_ptr<BIGNUM, Deleter<BN_free>>;
using EcSig = std::unique_ptr<ECDSA_SIG, Deleter<ECDSA_SIG_free>>;

// Returns false so that a bool function can fail in one statement. The key builders use a comma
// expression to record the reason and return nullptr.
bool Fail(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

// Strict Base64url without padding (RFC 7515 section 2).
std::optional<std::vector<uint8_t>> Base64Url(const nlohmann::json& j, std::string_view name) {
  auto it = j.find(name);
  if (it == j.end() || !it->is_string()) return std::nullopt;
  const std::string& s = it->get_ref<const std::string&>();
  std::vector<uint8_t> out;
  uint32_t acc = 0;
  int bits = 0;
  for (char c : s) {
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '-') v = 62;
    else if (c == '_') v = 63;
    else return std::nullopt;
    // Each character adds 6 bits and a byte leaves once 8 are waiting. Older bits stay in acc, but
    // the cast to uint8_t drops them. "AQAB" gives 1, 0, 1, the common RSA exponent 65537.
    acc = (acc << 6) | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>(acc >> bits));
    }
  }
  // One character left over carries just 6 bits, too few for a byte, so no encoder produces such a
  // length.
  if (s.size() % 4 == 1) return std::nullopt;
  return out;
}

// A missing member and one that is not a string both read as empty, which then fails the
// comparisons made by the callers.
std::string Text(const nlohmann::json& j, std::string_view name) {
  auto it = j.find(name);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

PKey FromParams(const char* type, OSSL_PARAM* params) {
  PKeyCtx ctx(EVP_PKEY_CTX_new_from_name(nullptr, type, nullptr));
  EVP_PKEY* key = nullptr;
  if (!ctx || EVP_PKEY_fromdata_init(ctx.get()) <= 0 ||
      EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_PUBLIC_KEY, params) <= 0)
    return nullptr;
  // Owned before the check, so that a key which fails it is freed on return.
  PKey owned(key);
  // The point must lie on the curve; the modulus must make sense.
  PKeyCtx check(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
  if (!check || EVP_PKEY_public_check(check.get()) != 1) return nullptr;
  return owned;
}

PKey EcKey(const nlohmann::json& jwk, std::string* why) {
  if (Text(jwk, "crv") != "P-256") return Fail(why, "the key is not on curve P-256"), nullptr;
  const auto x = Base64Url(jwk, "x"), y = Base64Url(jwk, "y");
  // Full width is required, leading zeros included: a shorter x would shift y within the point
  // built below.
  if (!x || !y || x->size() != 32 || y->size() != 32)
    return Fail(why, "the key's x and y are not 32-byte Base64url values"), nullptr;
  // 0x04 marks an uncompressed point, so the encoding is 1 + 32 + 32 = 65 bytes.
  std::vector<uint8_t> point{0x04};
  point.insert(point.end(), x->begin(), x->end());
  point.insert(point.end(), y->begin(), y->end());
  ParamBld bld(OSSL_PARAM_BLD_new());
  if (!bld || !OSSL_PARAM_BLD_push_utf8_string(bld.get(), OSSL_PKEY_PARAM_GROUP_NAME, "prime256v1", 0) ||
      !OSSL_PARAM_BLD_push_octet_string(bld.get(), OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size()))
    return Fail(why, "cannot build the key"), nullptr;
  // The builder keeps references to the pushed data until this call, so point must still be alive
  // here.
  Params params(OSSL_PARAM_BLD_to_param(bld.get()));
  PKey key = params ? FromParams("EC", params.get()) : nullptr;
  if (!key) Fail(why, "the key's point is not on the curve");
  return key;
}

PKey RsaKey(const nlohmann::json& jwk, std::string* why) {
  const auto n = Base64Url(jwk, "n"), e = Base64Url(jwk, "e");
  if (!n || !e || n->empty() || e->empty()) return Fail(why, "the key's n and e are missing"), nullptr;
  Bn bn(BN_bin2bn(n->data(), static_cast<int>(n->size()), nullptr));
  Bn be(BN_bin2bn(e->data(), static_cast<int>(e->size()), nullptr));
  ParamBld bld(OSSL_PARAM_BLD_new());
  // The builder refers to both numbers until OSSL_PARAM_BLD_to_param has run, so bn and be must
  // outlive that call.
  if (!bn || !be || !bld || !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, bn.get()) ||
      !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, be.get()))
    return Fail(why, "cannot build the key"), nullptr;
  Params params(OSSL_PARAM_BLD_to_param(bld.get()));
  PKey key = params ? FromParams("RSA", params.get()) : nullptr;
  if (!key) return Fail(why, "the RSA key is not valid"), nullptr;
  if (EVP_PKEY_get_bits(key.get()) < 2048) return Fail(why, "the RSA key is shorter than 2048 bits"), nullptr;
  return key;
}

}  // namespace

bool VerifyJwsSignature(const nlohmann::json& jwk, std::string_view alg, std::string_view signingInput,
                        std::span<const uint8_t> signature, std::string* why) {
  if (!jwk.is_object()) return Fail(why, "the key is not a JSON object");
  const std::string kty = Text(jwk, "kty");
  // Both members are optional in a JWK, so absence passes, but one that is present must match.
  if (jwk.contains("use") && Text(jwk, "use") != "sig") return Fail(why, "the key is not for signatures");
  if (jwk.contains("alg") && Text(jwk, "alg") != alg) return Fail(why, "the key is for another algorithm");

  PKey key;
  // Declared outside the branch because sig points into it until the verification at the end.
  std::vector<uint8_t> der;
  std::span<const uint8_t> sig = signature;
  if (alg == "ES256") {
    // The key type must agree with the algorithm, so a key of one kind is not tried under the
    // other's rules.
    if (kty != "EC") return Fail(why, "ES256 needs an EC key");
    key = EcKey(jwk, why);
    if (!key) return false;
    // Must come before the split, which reads 32 bytes for r and 32 for s.
    if (signature.size() != 64) return Fail(why, "an ES256 signature has 64 bytes");
    // JWS carries r || s; OpenSSL wants DER.
    EcSig s(ECDSA_SIG_new());
    BIGNUM* r = BN_bin2bn(signature.data(), 32, nullptr);
    BIGNUM* ss = BN_bin2bn(signature.data() + 32, 32, nullptr);
    // On success set0 hands r and ss to s, which frees them later. On failure they still belong to
    // this function, hence the two BN_free calls, which accept null.
    if (!s || !r || !ss || !ECDSA_SIG_set0(s.get(), r, ss)) {
      BN_free(r);
      BN_free(ss);
      return Fail(why, "cannot read the signature");
    }
    // The first call just measures, as DER length varies with the leading bits of r and s. The
    // second writes and moves its pointer forward, so it gets a copy of the buffer's address.
    const int len = i2d_ECDSA_SIG(s.get(), nullptr);
    if (len <= 0) return Fail(why, "cannot read the signature");
    der.resize(static_cast<size_t>(len));
    unsigned char* out = der.data();
    i2d_ECDSA_SIG(s.get(), &out);
    sig = der;
  } else if (alg == "RS256") {
    if (kty != "RSA") return Fail(why, "RS256 needs an RSA key");
    key = RsaKey(jwk, why);
    if (!key) return false;
  } else {
    return Fail(why, "the algorithm \"" + std::string(alg) + "\" is not accepted");
  }

  MdCtx md(EVP_MD_CTX_new());
  // SHA-256 serves both algorithms. For RSA keys OpenSSL defaults to PKCS #1 v1.5 padding, which
  // is what RS256 calls for.
  if (!md || EVP_DigestVerifyInit(md.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1)
    return Fail(why, "cannot start the signature check");
  const int ok = EVP_DigestVerify(md.get(), sig.data(), sig.size(),
                                  reinterpret_cast<const unsigned char*>(signingInput.data()),
                                  signingInput.size());
  // The result is 1 for a match, 0 for a mismatch and may be negative on an error, so testing for
  // nonzero would accept errors.
  if (ok != 1) return Fail(why, "the signature does not verify");
  return true;
}

}  // namespace platform::crypto
