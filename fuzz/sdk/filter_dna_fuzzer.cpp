// A filter file and a DNA: input = filter JSON, a 0 byte, then DNA hex
// digits (no 0 byte: the whole input is the DNA, under fixed avatar rules).
// Decoding must fill a record or raise a typed error, agree with the rules
// read one by one (the same record, or the same error), and every decoded
// colour must be opaque with channels in 0..1.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "sdk/auth/convert.h"
#include "sdk/dna/kelto_dna_custom_avatar.h"
#include "sdk/dna/kelto_dna_default_item.h"
#include "sdk/dna/kelto_dna_filter.h"
#include "tests/sdk/dna_reference_decoder.h"

namespace {

const char kAvatarRules[] = R"([
 {"id":"sex_bio","type":"Bool","gene":0,"start":0,"length":1},
 {"id":"human_skin_color","type":"Map","gene":0,"start":3,"length":4,"values":[{"value":0,"key":"f9d4ab"},{"value":"1","key":"efd2c4"}]},
 {"id":"hair_styles","type":"Range","gene":0,"start":13,"length":3,"values":[{"value":[0,3],"key":"Afro"},{"value":[4,7],"key":"Long"}]},
 {"id":"mask","type":"map","gene":0,"start":16,"length":3,"values":[{"value":1,"key":"skull"}]},
 {"id":"primary_color","type":"Color","gene":1,"start":0,"length":24},
 {"id":"secondary_color","type":"COLOR","gene":2,"start":0,"length":24}])";

// The record's text, or the error's.
template <class T, class F>
std::string Outcome(F&& decode) {
  try {
    return decode()->ToString();
  } catch (const KeltoServices::DNA::DnaError& e) {
    return std::string("error: ") + e.what();
  }
}

template <class T>
void Agree(const KeltoServices::DNA::KeltoDNAFilter& filter, const std::string& bits) {
  if (Outcome<T>([&] { return filter.FilterDNA<T>(bits); }) !=
      Outcome<T>([&] { return tests::ReferenceDecode<T>(filter, bits); }))
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using KeltoServices::DNA::KeltoDNAFilter;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string filterText = split == std::string::npos ? kAvatarRules : input.substr(0, split);
  const std::string hex = split == std::string::npos ? input : input.substr(split + 1);

  std::string bits;
  try {
    bits = KeltoUtils::Convert::HexStringToBinary(hex);
  } catch (const KeltoUtils::KeyNotFoundError&) {
    bits = hex;  // feed the raw text as a bit string too: bad bits must be refused
  }
  try {
    const KeltoDNAFilter filter(filterText);
    Agree<Tarnfell::KeltoIntegration::KeltoDNACustomAvatar>(filter, bits);
    Agree<KeltoEntities::DNA::KeltoDNADefaultItem>(filter, bits);
    std::shared_ptr<Tarnfell::KeltoIntegration::KeltoDNACustomAvatar> avatar;
    try {
      avatar = filter.FilterDNA<Tarnfell::KeltoIntegration::KeltoDNACustomAvatar>(bits);
      (void)avatar->ToString();
      (void)filter.FilterDNA<KeltoEntities::DNA::KeltoDNADefaultItem>(bits)->ToString();
    } catch (const KeltoServices::DNA::DnaError&) {
    }
    auto checkColor = [](const kelto::Color& c) {
      if (c.a != 1.0f || c.r < 0 || c.r > 1 || c.g < 0 || c.g > 1 || c.b < 0 || c.b > 1) __builtin_trap();
    };
    if (avatar && avatar->secondary_color != kelto::Color::Clear()) checkColor(avatar->secondary_color);
    try {
      for (const auto& [id, value] : filter.FilterDNA(bits))
        if (const auto* c = std::get_if<kelto::Color>(&value)) checkColor(*c);
    } catch (const KeltoServices::DNA::DnaError&) {
    }
  } catch (const KeltoServices::DNA::FilterFormatError&) {
  }
  return 0;
}
