// Response bodies are bounded: an answer longer than the limit fails its
// request, naming the limit, and the transfer stops there instead of
// reading the whole answer.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>

#include "platform/web/web_request.h"
#include "sdk/kelto_core.h"
#include "sdk/services_env.h"
#include "tests/common/scratch.h"
#include "tests/sdk/untrusted/pump.h"
#include "tests/sdk/untrusted/raw_server.h"

namespace {

using platform::WebRequest;
using platform::WebResult;

// A loopback server builds answers whose size and framing come from the URL path, and the tests
// compare what the client reports with what was asked for. A request is sent, then the engine is
// pumped until it is done, and only then are its result, error and text read. The limit is set per
// request in the first test, is the default in the second and comes from the config in the third.
// That default is shared by the whole process, so the third test puts it back.
constexpr size_t kFiftyMegabytes = 50u << 20;

// Answers /<bytes>/<how> with that many bytes, counting what it wrote per
// path: "length" announces the length, "chunked" does not, "error" is a
// chunked 500.
class BigAnswers {
 public:
  BigAnswers()
      : server_([this](const httplib::Request& req, httplib::Response& res) {
          // The search starts at 1 to pass the leading slash: "/100001/length" gives slash 7,
          // total 100001 and how "length".
          const auto slash = req.path.find('/', 1);
          const size_t total = std::stoull(req.path.substr(1, slash - 1));
          const std::string how = req.path.substr(slash + 1);
          // The provider runs after this handler has returned, so it holds its own copies of the
          // path and the total.
          auto write = [this, path = req.path, total](size_t offset, size_t length, httplib::DataSink& sink) {
            static const std::string block(64 * 1024, 'x');
            // A chunked answer of 100001 bytes goes out as 65536 and then 34465 bytes.
            const size_t n = std::min({length, block.size(), total - offset});
            if (!sink.write(block.data(), n)) return false;
            // Locked only after the write, which can block on a full socket, so that Written()
            // need not wait for it. A failed write is not counted.
            std::lock_guard lock(mutex_);
            written_[path] += n;
            return true;
          };
          if (how == "length") {
            res.set_content_provider(total, "application/json", write);
            return;
          }
          if (how == "error") res.status = 500;
          res.set_chunked_content_provider("application/json",
                                           [this, write, total](size_t offset, httplib::DataSink& sink) {
                                             // With no announced length, the end must be
                                             // signalled, or the client would wait for more.
                                             if (offset >= total) {
                                               sink.done();
                                               return true;
                                             }
                                             return write(offset, total - offset, sink);
                                           });
        }) {}

  std::string Url(size_t bytes, const std::string& how) const {
    return server_.Url("/" + std::to_string(bytes) + "/" + how);
  }
  size_t Written(const std::string& url) const {
    std::lock_guard lock(mutex_);
    const auto it = written_.find(url.substr(url.find('/', 7)));
    return it == written_.end() ? 0 : it->second;
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, size_t> written_;
  // Declared last: its thread may use the mutex and the map, so it starts after they exist and is
  // joined before they go.
  untrusted::RawServer server_;
};

TEST(ResponseLimit, AnswersUpToTheLimitArriveAndLongerOnesFailNamingIt) {
  BigAnswers server;
  platform::Engine engine;
  constexpr int64_t kLimit = 100000;
  // The limit itself is still allowed; one byte more is refused. An announced length is refused by
  // its number, a chunked body only once it has run past the limit, and a 500 status does not hide
  // that.
  const struct Case {
    size_t bytes;
    const char* how;
    bool arrives;
    const char* says;
  } cases[] = {
      {kLimit, "length", true, ""},
      {kLimit, "chunked", true, ""},
      {kLimit + 1, "length", false,
       "the answer announces 100001 bytes, more than the limit of 100000 bytes (MaxResponseBytes)"},
      {kLimit + 1, "chunked", false, "the answer is longer than the limit of 100000 bytes (MaxResponseBytes)"},
      {kLimit + 1, "error", false, "the answer is longer than the limit of 100000 bytes (MaxResponseBytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bytes) + " " + c.how);
    auto request = WebRequest::Get(server.Url(c.bytes, c.how));
    request->SetMaxResponseBytes(kLimit);
    request->Send();
    ASSERT_TRUE(untrusted::Pump(engine, [&] { return request->isDone(); }));
    EXPECT_EQ(request->overLimit(), !c.arrives);
    if (c.arrives) {
      EXPECT_EQ(request->result(), WebResult::Success);
      EXPECT_EQ(request->text().size(), c.bytes);
    } else {
      EXPECT_EQ(request->result(), WebResult::ConnectionError);
      EXPECT_EQ(request->error(), c.says);
      EXPECT_TRUE(request->text().empty()) << "nothing of a refused answer is kept";
    }
  }
}

TEST(ResponseLimit, AFiftyMegabyteAnswerIsCutOffAtTheDefaultLimit) {
  // 4 << 20 is 4194304, the number the error text below must name.
  EXPECT_EQ(WebRequest::DefaultMaxResponseBytes(), 4 << 20);
  BigAnswers server;
  platform::Engine engine;
  for (const char* how : {"chunked", "length"}) {
    SCOPED_TRACE(how);
    const std::string url = server.Url(kFiftyMegabytes, how);
    auto request = WebRequest::Get(url);
    request->Send();
    ASSERT_TRUE(untrusted::Pump(
        engine, [&] { return request->isDone(); }, 60));
    EXPECT_TRUE(request->overLimit());
    EXPECT_NE(request->error().find("the limit of 4194304 bytes (MaxResponseBytes)"), std::string::npos)
        << request->error();
    // The server could hand over only what the socket buffers took after the
    // client stopped reading: nowhere near the whole answer.
    EXPECT_LT(server.Written(url), kFiftyMegabytes / 2);
  }
}

TEST(ResponseLimit, TheFacadeTakesTheLimitFromTheConfig) {
  tests::ScratchData data;
  platform::Engine engine;
  KeltoConsts::ServicesEnv::ResetToDefaults();
  KeltoConsts::ServicesEnv::Apply(R"({"MaxResponseBytes":2048})", "test");
  // Built after Apply, because constructing it is what carries the configured limit over to
  // WebRequest.
  KeltoServices::KeltoCore core("g1");
  EXPECT_EQ(WebRequest::DefaultMaxResponseBytes(), 2048);
  BigAnswers server;
  auto request = WebRequest::Get(server.Url(2049, "chunked"));
  request->Send();
  ASSERT_TRUE(untrusted::Pump(engine, [&] { return request->isDone(); }));
  EXPECT_EQ(request->error(), "the answer is longer than the limit of 2048 bytes (MaxResponseBytes)");
  // The config goes back first, since the next line copies its value into the default; the other
  // way round 2048 would stay in force.
  KeltoConsts::ServicesEnv::ResetToDefaults();
  WebRequest::SetDefaultMaxResponseBytes(KeltoConsts::ServicesEnv::MaxResponseBytes);
}

}  // namespace
