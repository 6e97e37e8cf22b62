// DNA decoding through the default avatar filter against a decoder written
// by hand for the same rules. With --figures it prints
//   dna_decode_ratio: <filter time / hand time>
// for 10,000 DNAs each, measured in the same run; otherwise it runs the
// Google Benchmark cases.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "sdk/auth/convert.h"
#include "sdk/dna/kelto_dna_default_avatar.h"
#include "sdk/dna/kelto_dna_filter.h"

namespace {

using KeltoEntities::DNA::KeltoDNADefaultAvatar;
using KeltoServices::DNA::KeltoDNAFilter;

// The fixed seed makes every run, and both decoders, work on the same strings. Each has 24 hex
// digits, which is 96 bits or three 32-bit genes.
std::vector<std::string> RandomDnas(size_t count) {
  std::mt19937 rng(42);
  std::vector<std::string> out(count);
  for (auto& dna : out)
    for (int i = 0; i < 24; ++i) dna += "0123456789abcdef"[rng() % 16];
  return out;
}

// The default avatar filter's rules, written out by hand.
const std::array<const char*, 16> kSkin = {"f9d4ab", "efd2c4", "e2c6c2", "e0d0bb", "ebb77d", "dca788",
                                           "cda093", "ccab80", "c58351", "b37652", "81574b", "8a6743",
                                           "7a3e10", "5c2a19", "472422", "362714"};
// Table sizes match the bit fields that index them: 8 entries for 3 bits here, 16 for the 4 bits
// of skin, so a masked index cannot run past the end. The order of entries is part of the decoding
// rules.
const std::array<const char*, 8> kHair = {"b1b1b1", "070504", "341c0d", "62422e", "914329", "cd622b", "ad7b41", "e4b877"};
const std::array<const char*, 8> kEye = {"b5d6e0", "90b4ca", "a7ad7f", "7c8b4f", "c4a05f", "a97e33", "7a3411", "3d0d04"};
const std::array<const char*, 8> kStyle = {"Afro", "Asymmetrical", "Braids", "BuzzCut", "Dreadlocks", "Long", "Ponytail", "Short"};

uint32_t Nibble(char c) {
  if (c >= '0' && c <= '9') return uint32_t(c - '0');
  if (c >= 'a' && c <= 'f') return uint32_t(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return uint32_t(c - 'A' + 10);
  throw std::out_of_range("not a hexadecimal digit");
}

// Digits past the first 24 are ignored; a shorter string or a non-hex digit throws.
std::shared_ptr<KeltoDNADefaultAvatar> HandDecode(const std::string& hex) {
  if (hex.size() < 24) throw std::out_of_range("DNA too short");
  // Eight digits fill one gene, first digit in the highest bits, so "80000000" sets only bit 31.
  uint32_t gene[3] = {};
  for (int g = 0; g < 3; ++g)
    for (int i = 0; i < 8; ++i) gene[g] = (gene[g] << 4) | Nibble(hex[size_t(g * 8 + i)]);
  auto r = std::make_shared<KeltoDNADefaultAvatar>();
  const uint32_t g0 = gene[0];
  r->sex_bio = (g0 >> 31) == 1;
  r->body_strength = ((g0 >> 30) & 1) == 1;
  r->body_type = ((g0 >> 29) & 1) == 1;
  // Fields are read from the top bit down, and the low 16 bits go unused. For 0x12345678 the three
  // flags are false, skin is 9 (b37652), hair 0 (b1b1b1), eyes 6 (7a3411) and style 4
  // (Dreadlocks).
  r->human_skin_color = kSkin[(g0 >> 25) & 15];
  r->human_hair_color = kHair[(g0 >> 22) & 7];
  r->human_eye_color = kEye[(g0 >> 19) & 7];
  r->hair_styles = kStyle[(g0 >> 16) & 7];
  auto color = [](uint32_t g) {
    // The top three bytes are red, green and blue; the lowest is dropped and alpha is fixed at 1.
    // So 0xff800000 gives 1, about 0.502 and 0.
    return kelto::Color(((g >> 24) & 255) / 255.0f, ((g >> 16) & 255) / 255.0f, ((g >> 8) & 255) / 255.0f, 1.0f);
  };
  r->primary_color = color(gene[1]);
  r->secondary_color = color(gene[2]);
  return r;
}

// The hex conversion is part of the measured work, because HandDecode also starts from the hex
// string.
std::shared_ptr<KeltoDNADefaultAvatar> FilterDecode(const KeltoDNAFilter& filter, const std::string& hex) {
  return filter.FilterDNA<KeltoDNADefaultAvatar>(KeltoUtils::Convert::HexStringToBinary(hex));
}

// Taking the decoder as a template parameter avoids the cost of a type-erased call around each
// decode.
template <class F>
double SecondsFor(const std::vector<std::string>& dnas, F&& decode) {
  // The best of a few rounds, to keep the machine's noise out of the figure.
  double best = 1e9;
  for (int round = 0; round < 7; ++round) {
    const auto t0 = std::chrono::steady_clock::now();
    size_t sink = 0;
    // Reading a field of each result and summing it gives the decoding a visible use. The time
    // also covers freeing each avatar, for both decoders alike.
    for (const auto& dna : dnas) sink += decode(dna)->sex_bio;
    benchmark::DoNotOptimize(sink);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

void BM_FilterDecode(benchmark::State& state) {
  // Built outside the loop so that loading the rules is not counted here;
  // BM_DefaultAvatarFilterLoad times that on its own.
  const auto filter = KeltoDNAFilter::DefaultAvatarFilter();
  const auto dnas = RandomDnas(1000);
  size_t i = 0;
  // The index wraps round, so any number of iterations cycles through the 1,000 strings.
  for (auto _ : state) benchmark::DoNotOptimize(FilterDecode(filter, dnas[i++ % dnas.size()]));
}
BENCHMARK(BM_FilterDecode);

void BM_HandDecode(benchmark::State& state) {
  const auto dnas = RandomDnas(1000);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(HandDecode(dnas[i++ % dnas.size()]));
}
BENCHMARK(BM_HandDecode);

void BM_DefaultAvatarFilterLoad(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(KeltoDNAFilter::DefaultAvatarFilter());
}
BENCHMARK(BM_DefaultAvatarFilterLoad);

int Figures() {
  const auto filter = KeltoDNAFilter::DefaultAvatarFilter();
  const auto dnas = RandomDnas(10000);
  // Both decoders must agree before their times mean anything.
  for (size_t i = 0; i < 200; ++i) {
    // The text forms are compared for the first 200 strings. A mismatch ends the run with status 1
    // before any ratio is printed.
    const auto a = FilterDecode(filter, dnas[i]), b = HandDecode(dnas[i]);
    if (a->ToString() != b->ToString()) {
      std::fprintf(stderr, "bench_sdk: the decoders disagree on %s\n", dnas[i].c_str());
      return 1;
    }
  }
  const double viaFilter = SecondsFor(dnas, [&](const std::string& d) { return FilterDecode(filter, d); });
  const double byHand = SecondsFor(dnas, [](const std::string& d) { return HandDecode(d); });
  // Above 1 the filter is slower than the hand-written code: 1.500 means half as long again.
  std::printf("dna_decode_ratio: %.3f\n", viaFilter / byHand);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--figures") == 0) return Figures();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
