#pragma once
// A running digest of the event log's lines (64-bit FNV-1a over each line and
// its newline), written as 16 hexadecimal digits. Recordings carry it so that
// a replay can tell where its game left the recorded one. It finds changes,
// it is no seal: anyone can write a matching digest.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace tarnfell::qa {

class LogDigest {
 public:
  void Add(std::string_view line) {
    for (const char c : line) Mix(static_cast<unsigned char>(c));
    Mix('\n');
  }
  std::string Hex() const {
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash_));
    return out;
  }

 private:
  void Mix(unsigned char c) {
    hash_ ^= c;
    hash_ *= 0x100000001b3ULL;
  }
  uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace tarnfell::qa
