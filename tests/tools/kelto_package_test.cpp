// The Kelto library as another program's developer gets it: an install into
// a scratch prefix, a CMake project (the inventory example) and a one-file
// pkg-config build against it, run with nothing of the source tree to lean
// on, the example against the development stack.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/settings/data_folder.h"
#include "sdk/auth/token_store.h"
#include "tests/common/child_process.h"
#include "tests/common/scratch.h"
#include "tests/integration/dev_stack.h"

namespace {

namespace fs = std::filesystem;

fs::path BuildDir() { return tests::BinPath("tarnfell").parent_path().parent_path(); }

// Children see no asset, data or config folder of the test run.
const tests::EnvChanges kPlainEnv{"TARNFELL_ASSETS", "TARNFELL_DATA_DIR", "TARNFELL_CACHE_DIR=off", "KELTO_CONFIG"};

tests::ChildResult RunChild(const std::vector<std::string>& argv, const tests::EnvChanges& env = kPlainEnv) {
  return tests::Child::Start(argv, env).Wait();
}

void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// A one-file consumer: the umbrella header, the version macros, a default
// filter read from the library's data, and a conversion fault caught as the
// one public error type.
const char* const kConsumer = R"(#include <kelto/kelto.h>
#include <iostream>
static_assert(KELTO_VERSION_MAJOR == 1 && KELTO_VERSION_MINOR == 0);
int main() {
  const auto filter = KeltoServices::DNA::KeltoDNAFilter::DefaultItemFilter();
  try {
    KeltoUtils::Convert::HexStringToBinary("0g");
  } catch (const kelto::Error& e) {
    std::cout << "error: " << kelto::ToString(e.kind()) << " in " << e.where() << ": " << e.what() << "\n";
  }
  std::cout << "kelto " << KELTO_VERSION_STRING << "\n";
}
)";

// A header that belongs to the C++ implementation: the standard library, the
// compiler's own headers, or the C library beneath them.
bool IsImplementationHeader(const fs::path& header) {
  const std::string h = header.lexically_normal().string();
  if (h.rfind("/usr/lib/gcc/", 0) == 0) return true;
  if (h.rfind("/usr/include/", 0) != 0) return false;
  const fs::path rel = fs::path(h).lexically_relative("/usr/include");
  std::vector<std::string> parts(rel.begin(), rel.end());
  const auto runtime = [](const std::string& dir) {
    for (const char* d : {"c++", "bits", "sys", "gnu", "asm", "asm-generic", "linux"})
      if (dir == d) return true;
    return false;
  };
  if (parts.size() == 1) return true;
  if (runtime(parts[0])) return true;
  return parts.size() >= 2 && parts[0].find("-linux-gnu") != std::string::npos && (parts.size() == 2 || runtime(parts[1]));
}

// Every header that `source` reaches when compiled with `include` as its only
// include folder, or the compiler's output when it does not compile.
std::vector<fs::path> HeadersReached(const fs::path& work, const std::string& source, const fs::path& include,
                                     std::string* failure) {
  WriteFile(work / "probe.cpp", source);
  const tests::ChildResult r = tests::Child::Start({"c++", "-std=c++20", "-M", "-MF", (work / "probe.d").string(),
                                                    "-I" + include.string(), (work / "probe.cpp").string()},
                                                   kPlainEnv)
                                   .Wait();
  if (r.status != 0) {
    *failure = r.output;
    return {};
  }
  std::ifstream in(work / "probe.d");
  std::vector<fs::path> headers;
  for (std::string word; in >> word;)
    if (word != "\\" && word.back() != ':' && word.find("probe.cpp") == std::string::npos) headers.emplace_back(word);
  return headers;
}

// One install of every component, shared by the cases: the game's and the
// library's files side by side, as a machine with all three packages has.
class InstalledKelto : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<tests::ScratchDir>();
    install_ = RunChild({"cmake", "--install", BuildDir().string(), "--prefix", prefix().string()});
  }
  static void TearDownTestSuite() { dir_.reset(); }
  void SetUp() override { ASSERT_EQ(install_.status, 0) << install_.output; }

  static fs::path prefix() { return dir_->path() / "usr"; }
  fs::path work() const { return work_.path(); }

  // Configures and builds the CMake project in `source` against the prefix.
  tests::ChildResult BuildProject(const fs::path& source, const std::vector<std::string>& defines = {}) {
    std::vector<std::string> configure{"cmake", "-S", source.string(), "-B", (work() / "build").string(), "-G",
                                       "Ninja", "-DCMAKE_PREFIX_PATH=" + prefix().string()};
    configure.insert(configure.end(), defines.begin(), defines.end());
    tests::ChildResult r = RunChild(configure);
    if (r.status != 0) return r;
    return RunChild({"cmake", "--build", (work() / "build").string()});
  }

  static inline std::unique_ptr<tests::ScratchDir> dir_;
  static inline tests::ChildResult install_;
  tests::ScratchDir work_;
};

TEST_F(InstalledKelto, PutsTheLibraryItsDataAndItsDevelopmentFilesInThePrefix) {
  for (const char* file : {"lib/libkelto.so.1.0.0", "lib/libkelto.a", "lib/kelto/libtarnfell-keccak.so",
                           "lib/kelto/libtarnfell-loopback.so", "share/kelto/kelto-common-files/filters/kelto-avatar.json",
                           "share/kelto/kelto-common-files/filters/kelto-item.json", "share/kelto/webauth.txt",
                           "share/kelto/HttpResponse.html", "include/kelto/kelto.h", "include/kelto/version.h",
                           "include/kelto/error.h", "lib/cmake/Kelto/KeltoConfig.cmake",
                           "lib/cmake/Kelto/KeltoConfigVersion.cmake", "lib/cmake/Kelto/KeltoTargets.cmake",
                           "lib/pkgconfig/kelto.pc", "share/doc/libkelto1/copyright", "share/doc/libkelto-dev/copyright"})
    EXPECT_TRUE(fs::is_regular_file(prefix() / file)) << file;
  EXPECT_EQ(fs::read_symlink(prefix() / "lib/libkelto.so.1"), "libkelto.so.1.0.0");
  EXPECT_EQ(fs::read_symlink(prefix() / "lib/libkelto.so"), "libkelto.so.1");
  const tests::ChildResult soname = RunChild({"objdump", "-p", (prefix() / "lib/libkelto.so.1.0.0").string()});
  EXPECT_NE(soname.output.find("SONAME               libkelto.so.1"), std::string::npos) << soname.output;
  // The modules' own headers stay out.
  for (const auto& entry : fs::recursive_directory_iterator(prefix() / "include"))
    EXPECT_EQ(entry.path().parent_path(), entry.is_directory() ? prefix() / "include" : prefix() / "include/kelto");
}

// A consumer needs nothing but the installed headers and the standard
// library: each public header, the umbrella one too, compiles alone with the
// prefix's include folder and reaches no header of another library.
TEST_F(InstalledKelto, PublicHeadersNeedOnlyThemselvesAndTheStandardLibrary) {
  const fs::path include = prefix() / "include";
  std::vector<std::string> headers;
  for (const auto& entry : fs::directory_iterator(include / "kelto"))
    if (entry.is_regular_file()) headers.push_back(entry.path().filename().string());
  ASSERT_FALSE(headers.empty());
  const fs::path own = (include / "kelto").lexically_normal();
  for (const std::string& h : headers) {
    SCOPED_TRACE(h);
    std::string failure;
    const std::vector<fs::path> reached = HeadersReached(work(), "#include <kelto/" + h + ">\n", include, &failure);
    ASSERT_TRUE(failure.empty()) << failure;
    for (const fs::path& r : reached) {
      const std::string rel = r.lexically_normal().lexically_relative(own).string();
      const bool ours = !rel.empty() && rel.rfind("..", 0) != 0;
      EXPECT_TRUE(ours || IsImplementationHeader(r)) << r;
    }
  }
  // The check sees another library's header when one is reached.
  std::string failure;
  const std::vector<fs::path> json = HeadersReached(work(), "#include <nlohmann/json_fwd.hpp>\n", include, &failure);
  ASSERT_TRUE(failure.empty()) << failure;
  EXPECT_TRUE(std::any_of(json.begin(), json.end(), [](const fs::path& r) { return !IsImplementationHeader(r); }));
}

// SameMajorVersion: any 1.x at or below the installed 1.0.0 is found; another
// major version or a newer minor is not.
TEST_F(InstalledKelto, FindPackageAcceptsOnlyTheSameMajorVersion) {
  const fs::path source = work() / "probe";
  WriteFile(source / "CMakeLists.txt",
            "cmake_minimum_required(VERSION 3.25)\nproject(probe LANGUAGES CXX)\n"
            "find_package(Kelto ${WANT} REQUIRED)\n");
  const struct {
    const char* want;
    bool found;
  } cases[] = {{"1.0", true}, {"1", true}, {"1.0.0", true}, {"1.1", false}, {"0.9", false}, {"2.0", false}};
  for (const auto& c : cases) {
    fs::remove_all(work() / "build");
    const tests::ChildResult r = RunChild({"cmake", "-S", source.string(), "-B", (work() / "build").string(),
                                      "-DCMAKE_PREFIX_PATH=" + prefix().string(), std::string("-DWANT=") + c.want});
    EXPECT_EQ(r.status == 0, c.found) << c.want << "\n" << r.output;
  }
}

// Through pkg-config alone: the umbrella header compiles, the library links
// and loads, its default filter is found beside it without any setting, and
// a conversion fault arrives as the one public error type.
TEST_F(InstalledKelto, OneFileConsumerBuildsAndRunsThroughPkgConfig) {
  WriteFile(work() / "consumer.cpp", kConsumer);
  const fs::path program = work() / "consumer";
  const tests::ChildResult r =
      RunChild({"sh", "-c",
           "cd '" + work().string() + "' && c++ consumer.cpp -o consumer $(pkg-config --cflags --libs kelto) -Wl,-rpath," +
               (prefix() / "lib").string()},
          {"PKG_CONFIG_PATH=" + (prefix() / "lib/pkgconfig").string()});
  ASSERT_EQ(r.status, 0) << r.output;
  const tests::ChildResult ran = RunChild({program.string()});
  ASSERT_EQ(ran.status, 0) << ran.output;
  EXPECT_NE(ran.output.find("error: malformed in KeltoUtils::Convert: "), std::string::npos) << ran.output;
  EXPECT_NE(ran.output.find("kelto 1.0.0"), std::string::npos) << ran.output;
}

// Kelto::kelto_static brings the static library's own dependencies along.
TEST_F(InstalledKelto, StaticLibraryLinksThroughFindPackage) {
  const fs::path source = work() / "static";
  WriteFile(source / "consumer.cpp", kConsumer);
  WriteFile(source / "CMakeLists.txt",
            "cmake_minimum_required(VERSION 3.25)\nproject(consumer LANGUAGES CXX)\n"
            "find_package(Kelto 1.0 REQUIRED)\nadd_executable(consumer consumer.cpp)\n"
            "target_link_libraries(consumer PRIVATE Kelto::kelto_static)\n");
  const tests::ChildResult built = BuildProject(source);
  ASSERT_EQ(built.status, 0) << built.output;
  // Linked into the program, the code still finds its data in the prefix
  // without any setting.
  const tests::ChildResult ran = RunChild({(work() / "build/consumer").string()});
  ASSERT_EQ(ran.status, 0) << ran.output;
  EXPECT_NE(ran.output.find("kelto 1.0.0"), std::string::npos) << ran.output;
  const tests::ChildResult libs = RunChild({"ldd", (work() / "build/consumer").string()});
  EXPECT_EQ(libs.output.find("libkelto"), std::string::npos) << libs.output;
}

// The inventory example, built with find_package(Kelto) against the prefix,
// logs the player in from the stored token and lists the stack's avatars and
// items in owner order with their token ids.
TEST_F(InstalledKelto, InventoryExampleListsTheStoredPlayersAssets) {
  const tests::ChildResult built = BuildProject(tests::SourcePath("examples/kelto-inventory"));
  ASSERT_EQ(built.status, 0) << built.output;

  integration::DevStack stack({"node", "analytics", "identity"});
  const fs::path data = work() / "data";
  {
    // The token a login would have stored, in the data folder the example reads.
    tests::ScratchData scratch;
    platform::SetDataFolder(data);
    KeltoServices::TokenStore::Save("KeltoDemo", stack.IdToken("dev"));
  }
  const tests::ChildResult r = RunChild({"timeout", "150", (work() / "build/kelto-inventory").string()},
                                   {"TARNFELL_ASSETS", "TARNFELL_CACHE_DIR=off",
                                    "TARNFELL_DATA_DIR=" + data.string(),
                                    "KELTO_CONFIG=" + stack.configFile().string()});
  ASSERT_EQ(r.status, 0) << r.output;
  const auto& dev = stack.Player("dev");
  size_t at = 0;
  for (const char* kind : {"avatars", "items"}) {
    ASSERT_FALSE(dev[kind].empty()) << kind;
    for (const auto& asset : dev[kind]) {
      const std::string line = std::string(kind).substr(0, std::string(kind).size() - 1) + " " +
                               asset["tokenId"].get<std::string>() + ": ";
      const size_t found = r.output.find(line, at);
      ASSERT_NE(found, std::string::npos) << line << " after offset " << at << " in\n" << r.output;
      at = found + line.size();
    }
  }
}

// With --legacy the example reaches the contract and legacy services through
// their handles: the first avatar read again by its token id, then a record
// attached to it and read back from the stack's legacy service.
TEST_F(InstalledKelto, InventoryExampleAttachesALegacyRecordThroughTheServices) {
  const tests::ChildResult built = BuildProject(tests::SourcePath("examples/kelto-inventory"));
  ASSERT_EQ(built.status, 0) << built.output;

  integration::DevStack stack({"node", "analytics", "identity", "legacy"});
  const fs::path data = work() / "data";
  {
    tests::ScratchData scratch;
    platform::SetDataFolder(data);
    KeltoServices::TokenStore::Save("KeltoDemo", stack.IdToken("dev"));
  }
  const tests::ChildResult r =
      RunChild({"timeout", "150", (work() / "build/kelto-inventory").string(), "--legacy", "reached level 3"},
               {"TARNFELL_ASSETS", "TARNFELL_CACHE_DIR=off", "TARNFELL_DATA_DIR=" + data.string(),
                "KELTO_CONFIG=" + stack.configFile().string()});
  ASSERT_EQ(r.status, 0) << r.output;
  const auto& dev = stack.Player("dev");
  ASSERT_FALSE(dev["avatars"].empty());
  const std::string first = dev["avatars"][0]["tokenId"].get<std::string>();
  const std::string listed = "avatar " + first + ": ";
  const size_t at = r.output.find(listed);
  ASSERT_NE(at, std::string::npos) << r.output;
  const std::string fields = r.output.substr(at + listed.size(), r.output.find('\n', at) - at - listed.size());
  EXPECT_NE(r.output.find("token " + first + ": " + fields + "\n"), std::string::npos)
      << "the same record by id\n" << r.output;
  EXPECT_NE(r.output.find("legacy " + first + ": reached level 3\n"), std::string::npos) << r.output;
}

// A stored login that is not there ends the example with the facade's reason.
TEST_F(InstalledKelto, InventoryExampleWithoutAStoredLoginSaysSo) {
  const tests::ChildResult built = BuildProject(tests::SourcePath("examples/kelto-inventory"));
  ASSERT_EQ(built.status, 0) << built.output;
  const tests::ChildResult r = RunChild({"timeout", "60", (work() / "build/kelto-inventory").string()},
                                   {"TARNFELL_ASSETS", "TARNFELL_CACHE_DIR=off",
                                    "TARNFELL_DATA_DIR=" + (work() / "data").string(), "KELTO_CONFIG"});
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("kelto-inventory: Failed to authenticate last user: No previous login found"),
            std::string::npos)
      << r.output;
}

// The two library packages that CPack makes beside the game's: what each
// holds, what it depends on, and lintian's verdict.
TEST(KeltoDebianPackages, HoldTheirFilesWithTheirDependenciesAndPassLintian) {
  tests::ScratchDir out;
  const tests::ChildResult packed = RunChild({"cpack", "-G", "DEB", "--config",
                                              (BuildDir() / "CPackConfig.cmake").string(), "-B", out.path().string()});
  ASSERT_EQ(packed.status, 0) << packed.output;
  const struct {
    const char* name;
    std::vector<std::string> depends, files;
  } cases[] = {
      {"libkelto1",
       {"libcurl4", "libsqlite3-0", "libssl3", "libsodium23"},
       {"./usr/lib/libkelto.so.1.0.0", "./usr/lib/libkelto.so.1 -> libkelto.so.1.0.0",
        "./usr/lib/kelto/libtarnfell-keccak.so", "./usr/share/kelto/kelto-common-files/filters/kelto-item.json",
        "./usr/share/doc/libkelto1/copyright"}},
      {"libkelto-dev",
       {"libkelto1 (= 1.0.0)", "libspdlog-dev", "libsqlite3-dev", "libssl-dev", "libsodium-dev"},
       {"./usr/include/kelto/kelto.h", "./usr/lib/libkelto.a", "./usr/lib/libkelto.so -> libkelto.so.1",
        "./usr/lib/cmake/Kelto/KeltoConfigVersion.cmake", "./usr/lib/pkgconfig/kelto.pc",
        "./usr/share/doc/libkelto-dev/copyright"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path deb = out.path() / (std::string(c.name) + "_1.0.0_amd64.deb");
    ASSERT_TRUE(fs::is_regular_file(deb)) << packed.output;
    const tests::ChildResult depends = RunChild({"dpkg-deb", "--field", deb.string(), "Depends"});
    for (const std::string& d : c.depends) EXPECT_NE(depends.output.find(d), std::string::npos) << d << " in " << depends.output;
    const tests::ChildResult listing = RunChild({"dpkg-deb", "--contents", deb.string()});
    for (const std::string& f : c.files) EXPECT_NE(listing.output.find(f), std::string::npos) << f;
    const tests::ChildResult lint = RunChild({"lintian", "--tag-display-limit", "0", deb.string()});
    std::istringstream lines(lint.output);
    for (std::string line; std::getline(lines, line);) EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
  }
  // The runtime tells dpkg-shlibdeps of its consumers which package holds the soname.
  const fs::path control = out.path() / "control";
  ASSERT_EQ(RunChild({"dpkg-deb", "--control", (out.path() / "libkelto1_1.0.0_amd64.deb").string(), control.string()})
                .status,
            0);
  std::ifstream shlibs(control / "shlibs");
  std::string line;
  std::getline(shlibs, line);
  EXPECT_EQ(line, "libkelto 1 libkelto1 (>= 1.0.0)");
}

}  // namespace
