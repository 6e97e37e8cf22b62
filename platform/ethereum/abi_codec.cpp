// Solidity ABI specification: static types take one 32-byte head word; a
// dynamic type's head is the offset of its tail from the start of the tuple,
// and the tail is a length word followed by the bytes padded to 32.

#include <algorithm>
#include <limits>

#include "platform/ethereum/abi.h"
#include "platform/ethereum/address.h"

namespace platform::eth {
namespace {

// Positions count from 0 in the codec and from 1 in messages, so index 1 of type Bool reads
// "parameter 2 (bool)".
std::string Where(size_t index, AbiType type) {
  return "parameter " + std::to_string(index + 1) + " (" + std::string(AbiTypeName(type)) + ")";
}

// Being [[noreturn]], it lets EncodeStatic end in a call to it without returning a Word, and lets
// the checks in DecodeParameters fall through to code that relies on them.
[[noreturn]] void Fail(AbiError::Kind kind, size_t index, AbiType type, const std::string& what) {
  throw AbiError(kind, Where(index, type) + ": " + what);
}

// Rounds up to a whole number of words: 0 stays 0, 1 gives 32, 32 stays 32 and 33 gives 64.
size_t PaddedSize(size_t n) { return (n + 31) / 32 * 32; }

void AppendWord(Bytes& out, const Word& w) { out.insert(out.end(), w.begin(), w.end()); }

// The word starts as all zeros, so each case writes only its own bytes and the rest is already
// valid padding. A value holding the wrong alternative breaks out of the switch to the Fail at the
// end, as does a dynamic type, which has no static form.
Word EncodeStatic(AbiType type, const AbiValue& value, size_t index) {
  Word w{};
  switch (type) {
    case AbiType::Uint256:
      if (auto* v = std::get_if<uint256>(&value)) return ToWord(*v);
      break;
    case AbiType::Bool:
      if (auto* v = std::get_if<bool>(&value)) {
        // Words are big-endian, so the number 1 sits in the last byte.
        w[31] = *v ? 1 : 0;
        return w;
      }
      break;
    case AbiType::Address:
      if (auto* v = std::get_if<std::string>(&value)) {
        AddressBytes a;
        try {
          // An AddressError is turned into an AbiError here, so that the caller of
          // EncodeParameters also learns which parameter was bad.
          a = ParseAddress(*v);
        } catch (const AddressError& e) {
          Fail(AbiError::Kind::InvalidValue, index, type, e.what());
        }
        // An address is padded on the left: 12 zero bytes, then its 20 bytes, fill the 32.
        std::copy(a.begin(), a.end(), w.begin() + 12);
        return w;
      }
      break;
    case AbiType::Bytes4:
      if (auto* v = std::get_if<Bytes>(&value)) {
        if (v->size() != 4)
          Fail(AbiError::Kind::InvalidValue, index, type,
               "holds " + std::to_string(v->size()) + " bytes, not 4");
        // Unlike an address, bytes4 is padded on the right, so its bytes go to the front of the
        // word.
        std::copy(v->begin(), v->end(), w.begin());
        return w;
      }
      break;
    default:
      break;
  }
  Fail(AbiError::Kind::InvalidValue, index, type, "value of the wrong kind");
}

// Appends one tail: the length word, the bytes, then zeros up to a word boundary. Any type other
// than String is read as Bytes, so the caller must pass dynamic types only. An empty value adds
// just its length word.
void AppendDynamic(Bytes& out, AbiType type, const AbiValue& value, size_t index) {
  const uint8_t* data = nullptr;
  size_t size = 0;
  if (type == AbiType::String) {
    auto* v = std::get_if<std::string>(&value);
    if (!v) Fail(AbiError::Kind::InvalidValue, index, type, "value of the wrong kind");
    data = reinterpret_cast<const uint8_t*>(v->data());
    size = v->size();
  } else {
    auto* v = std::get_if<Bytes>(&value);
    if (!v) Fail(AbiError::Kind::InvalidValue, index, type, "value of the wrong kind");
    data = v->data();
    size = v->size();
  }
  AppendWord(out, ToWord(uint256(size)));
  out.insert(out.end(), data, data + size);
  // Only the padding is added here, and resize fills it with zeros. For 5 bytes PaddedSize gives
  // 32, so 27 zeros follow and the tail has grown by 64 bytes with its length word.
  out.resize(out.size() + PaddedSize(size) - size, 0);
}

// The lead byte gives n, the number of continuation bytes, and the top bits of the code point;
// each continuation byte then adds six bits. For e2 82 ac, n is 2 and cp goes 0x2, 0x82, 0x20ac.
// The bytes c0 80 come out as 0, which is below 0x80 and so refused as overlong. An empty span is
// valid.
bool IsUtf8(std::span<const uint8_t> s) {
  size_t i = 0;
  while (i < s.size()) {
    const uint8_t c = s[i];
    size_t n;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xe0) == 0xc0) {
      n = 1;
      cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
      n = 2;
      cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
      n = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The remaining size includes the lead byte, so it must be greater than n. This has to come
    // before the loop, which reads s[i + n].
    if (s.size() - i <= n) return false;
    for (size_t k = 1; k <= n; ++k) {
      if ((s[i + k] & 0xc0) != 0x80) return false;
      cp = cp << 6 | (s[i + k] & 0x3f);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000)) return false;
    if (cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    i += n + 1;
  }
  return true;
}

// A word read as a size or offset: anything that does not fit in size_t is
// out of range by definition, since no answer is that long.
size_t WordAsSize(std::span<const uint8_t, 32> w, size_t index, AbiType type, const char* what) {
  // Only the last 8 bytes of the big-endian word go into v, so the 24 before them must be zero or
  // the value would be silently cut.
  for (size_t i = 0; i < 24; ++i)
    if (w[i] != 0) Fail(AbiError::Kind::OutOfRange, index, type, std::string(what) + " too large");
  uint64_t v = 0;
  for (size_t i = 24; i < 32; ++i) v = v << 8 | w[i];
  // Stopping at half the range leaves headroom for sums on the result, such as the 31 added in
  // PaddedSize, which would otherwise wrap to a small number.
  if (v > std::numeric_limits<size_t>::max() / 2)
    Fail(AbiError::Kind::OutOfRange, index, type, std::string(what) + " too large");
  return static_cast<size_t>(v);
}

}  // namespace

// These names appear in error messages and also make up CanonicalSignature, so changing one
// changes the signature text. The "?" is reached only by a value outside the enumeration.
std::string_view AbiTypeName(AbiType type) {
  switch (type) {
    case AbiType::Address: return "address";
    case AbiType::Uint256: return "uint256";
    case AbiType::Bool: return "bool";
    case AbiType::String: return "string";
    case AbiType::Bytes: return "bytes";
    case AbiType::Bytes4: return "bytes4";
  }
  return "?";
}

bool IsDynamic(AbiType type) { return type == AbiType::String || type == AbiType::Bytes; }

// Types are joined by commas without spaces: "f" with Address and Uint256 gives
// "f(address,uint256)", and with no types "f()".
std::string CanonicalSignature(std::string_view name, std::span<const AbiType> types) {
  std::string s(name);
  s += '(';
  for (size_t i = 0; i < types.size(); ++i) {
    if (i) s += ',';
    s += AbiTypeName(types[i]);
  }
  s += ')';
  return s;
}

// Heads and tails grow in separate buffers and are joined at the end. A uint256 and the string
// "abc" give a 64-byte head, whose second word holds the offset 64, then a 64-byte tail: 128 bytes
// in all.
Bytes EncodeParameters(std::span<const AbiType> types, std::span<const AbiValue> values) {
  if (types.size() != values.size())
    throw AbiError(AbiError::Kind::InvalidValue, std::to_string(values.size()) + " values for " +
                                                     std::to_string(types.size()) + " parameters");
  Bytes head, tail;
  head.reserve(types.size() * 32);
  const size_t headSize = types.size() * 32;
  for (size_t i = 0; i < types.size(); ++i) {
    if (IsDynamic(types[i])) {
      // The tail's current size is where this value will start, so the offset must be written
      // before AppendDynamic makes the tail longer.
      AppendWord(head, ToWord(uint256(headSize + tail.size())));
      AppendDynamic(tail, types[i], values[i], i);
    } else {
      AppendWord(head, EncodeStatic(types[i], values[i], i));
    }
  }
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Walks the head one word per parameter and follows an offset only for dynamic types. The first
// fault throws, so a caller never gets a partial list. The values are copies and do not refer to
// `data` afterwards.
std::vector<AbiValue> DecodeParameters(std::span<const AbiType> types,
                                       std::span<const uint8_t> data) {
  std::vector<AbiValue> out;
  out.reserve(types.size());
  for (size_t i = 0; i < types.size(); ++i) {
    const AbiType type = types[i];
    // Parameter i needs its whole head word, so index 1 needs at least 64 bytes. The fixed-size
    // view taken next depends on this check.
    if (data.size() < (i + 1) * 32)
      Fail(AbiError::Kind::Short, i, type,
           "the data ends at byte " + std::to_string(data.size()) + ", before its word");
    const std::span<const uint8_t, 32> w = data.subspan(i * 32).first<32>();
    switch (type) {
      case AbiType::Uint256:
        out.emplace_back(FromWord(w));
        break;
      case AbiType::Bool: {
        if (!std::all_of(w.begin(), w.end() - 1, [](uint8_t b) { return b == 0; }) || w[31] > 1)
          Fail(AbiError::Kind::Malformed, i, type, "word is neither 0 nor 1");
        out.emplace_back(w[31] == 1);
        break;
      }
      case AbiType::Address: {
        if (!std::all_of(w.begin(), w.begin() + 12, [](uint8_t b) { return b == 0; }))
          Fail(AbiError::Kind::Malformed, i, type, "upper 12 bytes are not zero");
        AddressBytes a{};
        std::copy(w.begin() + 12, w.end(), a.begin());
        // The text comes back in EIP-55 case, so an address that was encoded from lower-case
        // digits may return with different letter case.
        out.emplace_back(ChecksumAddress(a));
        break;
      }
      case AbiType::Bytes4: {
        if (!std::all_of(w.begin() + 4, w.end(), [](uint8_t b) { return b == 0; }))
          Fail(AbiError::Kind::Malformed, i, type, "padding after 4 bytes is not zero");
        out.emplace_back(Bytes(w.begin(), w.begin() + 4));
        break;
      }
      case AbiType::String:
      case AbiType::Bytes: {
        const size_t offset = WordAsSize(w, i, type, "offset");
        // The first comparison keeps the subtraction from wrapping below zero. With 100 bytes of
        // data, offset 80 leaves 20 and is refused, while offset 68 leaves exactly the 32 needed.
        if (offset > data.size() || data.size() - offset < 32)
          Fail(AbiError::Kind::OutOfRange, i, type,
               "offset " + std::to_string(offset) + " leaves no length word in " +
                   std::to_string(data.size()) + " bytes");
        const size_t length = WordAsSize(data.subspan(offset).first<32>(), i, type, "length");
        const size_t start = offset + 32;
        // The check on the offset ensures that start is at most the data size. The padding must be
        // present too: a length of 5 needs 32 bytes after the length word.
        if (length > data.size() - start || PaddedSize(length) > data.size() - start)
          Fail(AbiError::Kind::Short, i, type,
               "length " + std::to_string(length) + " runs past the end of the data (" +
                   std::to_string(data.size() - start) + " bytes left)");
        const auto bytes = data.subspan(start, length);
        if (type == AbiType::String) {
          if (!IsUtf8(bytes)) Fail(AbiError::Kind::Malformed, i, type, "not UTF-8 text");
          out.emplace_back(std::string(bytes.begin(), bytes.end()));
        } else {
          out.emplace_back(Bytes(bytes.begin(), bytes.end()));
        }
        break;
      }
    }
  }
  return out;
}

}  // namespace platform::eth
