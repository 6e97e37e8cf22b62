/*
 * Keeps finished navigation mesh data on disk, one file for each distinct build input. Loading and
 * storing both hash the input with KeyOf and turn the hash into a file name, so a changed input
 * looks for another file instead of overwriting the old one. A load checks the header, then the
 * length and checksum of the data, and gives nothing on any mismatch so that the caller builds. A
 * store writes a temporary file, renames it into place and then prunes the folder. No state is
 * held between calls except the identity of the Recast library.
 */
#include "platform/navigation/nav_cache.h"

#include <DetourNavMesh.h>
#include <Recast.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "platform/log/log.h"

#ifndef TARNFELL_NAV_BUILD_HASH
#error "TARNFELL_NAV_BUILD_HASH names the build code's version"
#endif

namespace platform::nav_detail {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'T', 'F', 'N', 'A', 'V', 'C', '1', '\0'};
constexpr size_t kKeep = 16;

// Two FNV-1a hashes with different starts: 128 bits against accidents.
struct Hasher {
  uint64_t a = 0xcbf29ce484222325ull, b = 0x84222325cbf29ce4ull;
  void Bytes(const void* p, size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      a = (a ^ c[i]) * 0x100000001b3ull;
      b = (b ^ c[i]) * 0x100000001b3ull;
      // Folding high bits down makes b follow another rule than a; otherwise the two would differ
      // only in their start.
      b ^= b >> 29;
    }
  }
  template <typename T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Text(const std::string& s) {
    // The length goes first so that neighbouring texts can't trade characters: "ab" then "c"
    // hashes differently from "a" then "bc".
    Value(s.size());
    Bytes(s.data(), s.size());
  }
};

uint64_t Checksum(const unsigned char* data, size_t size) {
  Hasher h;
  h.Bytes(data, size);
  return h.a ^ (h.b << 1);
}

// Written and read as raw memory: 8 + 16 + 8 + 8 = 40 bytes with no padding, in the machine's own
// byte order. A change of layout needs a new kMagic, or older files would be misread.
struct Header {
  char magic[8];
  uint64_t keyA, keyB;
  uint64_t size;
  uint64_t checksum;
};

// The Recast library the program runs with: another build of it may build
// another mesh from the same input.
std::string RecastIdentity() {
  Dl_info info{};
  // Looks up which loaded binary holds a Recast function; its path, size and modification time
  // then stand for the library's build.
  if (!dladdr(reinterpret_cast<void*>(&rcBuildRegions), &info) || !info.dli_fname) return "unknown";
  struct stat st {};
  if (::stat(info.dli_fname, &st) != 0) return info.dli_fname;
  return std::string(info.dli_fname) + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) +
         "." + std::to_string(st.st_mtim.tv_nsec);
}

Hasher KeyOf(const BuildInput& in) {
  // Worked out once per process, so each later key uses the same identity.
  static const std::string recast = RecastIdentity();
  Hasher h;
  h.Text(TARNFELL_NAV_BUILD_HASH);
  h.Text(recast);
  h.Value(DT_NAVMESH_VERSION);
  h.Value(in.settings);
  // Counts precede the arrays here and in the carves below, so that data can't slide from one
  // array into the next and give the same key.
  h.Value(in.vertices.size());
  h.Bytes(in.vertices.data(), in.vertices.size() * sizeof(Vec3));
  h.Value(in.triangles.size());
  h.Bytes(in.triangles.data(), in.triangles.size() * sizeof(int));
  h.Value(in.carves.size());
  for (const Carve& c : in.carves) {
    h.Value(c.footprint.size());
    h.Bytes(c.footprint.data(), c.footprint.size() * sizeof(Vec3));
    h.Value(c.yMin);
    h.Value(c.yMax);
  }
  return h;
}

fs::path FileFor(const fs::path& folder, const Hasher& key) {
  char name[40];
  // Two 16-digit halves, ".bin" and the terminator take 37 of the 40 bytes.
  std::snprintf(name, sizeof name, "%016llx%016llx.bin", static_cast<unsigned long long>(key.a),
                static_cast<unsigned long long>(key.b));
  return folder / name;
}

// The newest files stay; older ones and leftovers of interrupted writes go.
void Prune(const fs::path& folder) {
  std::error_code ec;
  std::vector<std::pair<fs::file_time_type, fs::path>> files;
  const auto now = fs::file_time_type::clock::now();
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const fs::path& p = e.path();
    const auto when = e.last_write_time(ec);
    // Another process may have removed the file since it was listed; it is passed over.
    if (ec) continue;
    if (p.extension() == ".tmp") {
      // A younger temporary file may still be in the middle of a write by another process.
      if (now - when > std::chrono::minutes(10)) fs::remove(p, ec);
    } else if (p.extension() == ".bin") {
      files.emplace_back(when, p);
    }
  }
  if (files.size() <= kKeep) return;
  std::sort(files.begin(), files.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
  // With 18 files, those at index 16 and 17, the two oldest, are removed.
  for (size_t i = kKeep; i < files.size(); ++i) fs::remove(files[i].second, ec);
}

}  // namespace

fs::path NavCacheFolder() {
  if (const char* dir = std::getenv("TARNFELL_CACHE_DIR")) {
    if (std::string_view(dir) == "off") return {};
    // A variable that is set but empty falls through to the next choices.
    if (*dir) return fs::path(dir) / "navmesh";
  }
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "tarnfell" / "navmesh";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache" / "tarnfell" / "navmesh";
  return {};
}

std::optional<std::vector<unsigned char>> LoadCachedMesh(const BuildInput& input) {
  const fs::path folder = NavCacheFolder();
  if (folder.empty()) return std::nullopt;
  const Hasher key = KeyOf(input);
  const fs::path file = FileFor(folder, key);
  std::ifstream f(file, std::ios::binary);
  if (!f) return std::nullopt;
  Header h{};
  // The size is bounded to 64 MiB before the buffer is allocated, so a damaged header can't ask
  // for a huge one. The full key is compared too, which catches a file that was renamed.
  if (!f.read(reinterpret_cast<char*>(&h), sizeof h) || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 ||
      h.keyA != key.a || h.keyB != key.b || h.size == 0 || h.size > (64u << 20)) {
    Log::Debug("Navigation mesh cache: " + file.string() + " is not a mesh of this build; building it again");
    return std::nullopt;
  }
  std::vector<unsigned char> data(h.size);
  // The data must end exactly where the header says: a short read fails, and so does a byte left
  // over.
  if (!f.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(h.size)) ||
      f.peek() != std::char_traits<char>::eof() || Checksum(data.data(), data.size()) != h.checksum) {
    Log::Debug("Navigation mesh cache: " + file.string() + " is damaged; building it again");
    return std::nullopt;
  }
  std::error_code ec;
  // Prune sorts by this time, so files go by last use rather than by when they were written.
  fs::last_write_time(file, fs::file_time_type::clock::now(), ec);  // kept among the newest
  Log::Debug("Navigation mesh read from the cache: " + file.string());
  return data;
}

void StoreCachedMesh(const BuildInput& input, const unsigned char* data, size_t size) {
  const fs::path folder = NavCacheFolder();
  if (folder.empty() || size == 0) return;
  std::error_code ec;
  fs::create_directories(folder, ec);
  const Hasher key = KeyOf(input);
  const fs::path file = FileFor(folder, key);
  std::random_device rd;
  // Process id and random number keep concurrent writers off each other's file. It lies in the
  // same folder as the target, since a rename can't cross file systems.
  const fs::path tmp = file.string() + "." + std::to_string(::getpid()) + "-" + std::to_string(rd()) + ".tmp";
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.keyA = key.a;
  h.keyB = key.b;
  h.size = size;
  h.checksum = Checksum(data, size);
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(&h), sizeof h);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the buffer, so a full disk shows up in the test below and the file is not
    // renamed into place.
    f.close();
    if (!f) {
      fs::remove(tmp, ec);
      Log::Debug("Navigation mesh cache: cannot write " + tmp.string() + "; the mesh is built each time");
      return;
    }
  }
  fs::rename(tmp, file, ec);
  if (ec) {
    fs::remove(tmp, ec);
    Log::Debug("Navigation mesh cache: cannot store " + file.string() + ": " + ec.message());
    return;
  }
  Log::Debug("Navigation mesh stored in the cache: " + file.string());
  Prune(folder);
}

}  // namespace platform::nav_detail
