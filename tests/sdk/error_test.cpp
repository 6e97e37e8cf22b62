// kelto::Error: every fault the SDK throws is one, with its kind and where,
// and the message text it always had.

#include "kelto/error.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>

#include "platform/engine/engine.h"
#include "platform/net/loopback_listener.h"
#include "platform/resources/resources.h"
#include "sdk/auth/kelto_auth.h"
#include "sdk/auth/convert.h"
#include "sdk/dna/kelto_dna_filter.h"
#include "sdk/services_env.h"
#include "tests/common/scratch.h"

namespace {

using kelto::ErrorKind;

// Only kelto::Error is caught in the loop below, so a fault that throws any other type leaves the
// handler and fails the test; that is what holds the modules to one type. A new case needs a
// callable that throws, the kind, the exact where and a piece of the message.
TEST(KeltoError, FaultsOfEachModuleAreCaughtAsTheOneErrorType) {
  tests::ScratchDir dir;
  // Written before the table because the last case loads it. Its lambda captures by reference, so
  // this path has to outlive the loop.
  const auto config = dir.path() / "kelto.json";
  std::ofstream(config) << R"({"NoSuchKey": 1})";
  const struct {
    const char* name;
    std::function<void()> fault;
    ErrorKind kind;
    const char* where;
    const char* message;  // a part of the text the callers already rely on
  } cases[] = {
      {"a letter outside the hexadecimal digits", [] { KeltoUtils::Convert::HexStringToBinary("0g"); },
       ErrorKind::Malformed, "KeltoUtils::Convert", "g"},
      {"standard Base64 with a stray character", [] { KeltoUtils::DecodeStandardBase64("ab$d"); },
       ErrorKind::Malformed, "KeltoUtils::Convert", ""},
      {"a filter that is not an array", [] { KeltoServices::DNA::KeltoDNAFilter filter("{}"); },
       ErrorKind::Malformed, "DNA filter", ""},
      {"a shipped filter that is not there",
       [&] {
         // The scratch folder holds no filters, so the lookup of the shipped one must fail. The
         // root stays changed for the cases after this one and is put back only after the loop.
         platform::Resources::SetRoot(dir.path());
         KeltoServices::DNA::KeltoDNAFilter::DefaultItemFilter();
       },
       ErrorKind::NotFound, "DNA filter", "kelto-common-files/filters/kelto-item"},
      {"a config file that is not there", [&] { KeltoConsts::ServicesEnv::Load(dir.path() / "none.json"); },
       ErrorKind::NotFound, "config file", "does not exist"},
      {"a config value out of its bounds",
       [&] {
         // The stream is a temporary: it closes at the semicolon, so the text is on disk before
         // Load reads it. A named stream would still hold it in its buffer.
         std::ofstream(dir.path() / "bounds.json") << R"({"BatchLimit": 0})";
         KeltoConsts::ServicesEnv::Load(dir.path() / "bounds.json");
       },
       ErrorKind::OutOfRange, "config file", "BatchLimit"},
      {"a rule whose bits lie past the DNA",
       [] {
         // The rule itself parses; it asks for positions 6 to 9, and the DNA given on the next
         // line has four characters. The error therefore comes from FilterDNA and names the DNA,
         // not the filter.
         KeltoServices::DNA::KeltoDNAFilter filter(R"([{"id":"x","type":"Int","gene":0,"start":6,"length":4}])");
         filter.FilterDNA(std::string_view("0101"));
       },
       ErrorKind::OutOfRange, "DNA", "lie outside the DNA"},
      {"a config key nobody reads", [&] { KeltoConsts::ServicesEnv::Load(config); }, ErrorKind::Malformed,
       "config file", "NoSuchKey"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.fault();
      // Reached only when the fault returned without throwing. It does not stop the loop, so the
      // other cases still run.
      ADD_FAILURE() << "no error";
    } catch (const kelto::Error& e) {
      EXPECT_EQ(e.kind(), c.kind);
      EXPECT_EQ(e.where(), c.where);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_FALSE(std::string(e.what()).empty());
    }
  }
  // The resource root and the service settings belong to the whole process; left as they are, they
  // would reach the tests that run after this one.
  platform::Resources::SetRoot({});
  KeltoConsts::ServicesEnv::ResetToDefaults();
}

// Why the login listener cannot listen, told by kind: a bad setting, a
// missing page, an address someone else holds.
TEST(KeltoError, TheLoginListenerSaysWhyItCannotListen) {
  tests::ScratchData data;
  platform::Engine engine;
  auto& auth = engine.CreateObject("KeltoServices").AddComponent<KeltoServices::KeltoAuth>();
  // One port serves the whole test: the holder takes it under /held/ and the login asks for /auth/
  // on it, so the clash is over the address and not over the path.
  const int port = tests::FreeLoopbackPort();
  ASSERT_GT(port, 0);
  // Holds the port until the test ends, thus also during the case without a page. That case still
  // expects NotFound, which pins the order: the page is looked for before the port is taken.
  platform::LoopbackListener holder;
  std::string why;
  ASSERT_TRUE(holder.Start(*platform::ParseListenerUrl("http://127.0.0.1:" + std::to_string(port) + "/held/"), &why))
      << why;
  tests::ScratchDir empty;
  const struct {
    const char* name;
    std::string url;
    bool page;
    ErrorKind kind;
    const char* where;
  } cases[] = {
      {"not a listener URL", "ftp://127.0.0.1/auth/", true, ErrorKind::Malformed, "HttpListenerUrl"},
      {"no page to answer with", "http://127.0.0.1:" + std::to_string(port) + "/auth/", false, ErrorKind::NotFound,
       "login listener"},
      {"an address already held", "http://127.0.0.1:" + std::to_string(port) + "/auth/", true,
       ErrorKind::Unreachable, "login listener"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeltoConsts::ServicesEnv::HttpListenerUrl = c.url;
    if (!c.page) platform::Resources::SetRoot(empty.path());
    // The error comes back as a value here instead of being thrown; an empty optional would mean
    // that the listener runs.
    const std::optional<kelto::Error> error = auth.ListenHttpResponse();
    // Put back before the checks, because a failed ASSERT returns from the test at once and would
    // leave the empty root in place.
    platform::Resources::SetRoot({});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), c.kind) << error->what();
    EXPECT_EQ(error->where(), c.where);
    EXPECT_FALSE(auth.listening());
  }
  KeltoConsts::ServicesEnv::ResetToDefaults();
}

TEST(KeltoError, KindsHaveDistinctNames) {
  const std::pair<ErrorKind, const char*> names[] = {{ErrorKind::Malformed, "malformed"},
                                                      {ErrorKind::OutOfRange, "out of range"},
                                                      {ErrorKind::Rejected, "rejected"},
                                                      {ErrorKind::Unreachable, "unreachable"},
                                                      {ErrorKind::NotFound, "not found"}};
  for (const auto& [kind, name] : names) EXPECT_EQ(kelto::ToString(kind), name);
  // 99 is no enumerator: a value outside the list must still give a name.
  EXPECT_EQ(kelto::ToString(static_cast<ErrorKind>(99)), "unknown");
}

}  // namespace
