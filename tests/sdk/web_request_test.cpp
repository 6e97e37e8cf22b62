/*
 * Checks WebRequest from the caller's side: result kind, status code, headers, text and callbacks.
 * Most tests give a TestServer a handler that turns each Seen request into a Reply, create an
 * Engine, send, and then step that engine through Pump until the request is done. A transfer begun
 * with Send moves forward as the engine steps, so the engine has to exist before Send and outlive
 * the wait; SendBlocking needs neither.
 */
#include "platform/web/web_request.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/web/web_client.h"
#include "sdk/auth/web_utils.h"
#include "tests/sdk/sdk_test_support.h"

namespace {

using platform::WebRequest;
using platform::WebResult;
using Reply = sdktest::TestServer::Reply;
using Seen = sdktest::TestServer::Seen;

// Runs frames (with short real sleeps, the transfers are real) until `done`.
void Pump(platform::Engine& engine, const std::function<bool()>& done, double seconds = 10) {
  // The limit is real time, not engine time: each step advances the game by 16 ms but sleeps about
  // 2 ms. Running out of time is not reported here, so callers must check the outcome themselves.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done() && std::chrono::steady_clock::now() < until) {
    engine.Step(0.016f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

class Fetcher : public platform::Component {
 public:
  std::vector<std::string> log;
  // The request is taken by value so that the coroutine frame holds its own shared_ptr while it is
  // suspended in Send.
  platform::Routine Fetch(std::shared_ptr<WebRequest> request) {
    log.push_back("sent");
    co_await request->Send();
    log.push_back("resumed " + std::string(platform::WebResultName(request->result())) + " " + request->text());
  }
};

TEST(WebRequest, RoutineWaitsForTheAnswerAndReadsIt) {
  sdktest::TestServer server([](const Seen& s) { return Reply{200, "hello " + s.path}; });
  platform::Engine engine;
  auto& fetcher = engine.CreateObject("f").AddComponent<Fetcher>();
  auto request = WebRequest::Get(server.Url("/a"));
  fetcher.StartCoroutine(fetcher.Fetch(request));
  // No frame has run yet: StartCoroutine itself runs the body up to its first co_await.
  EXPECT_EQ(fetcher.log, std::vector<std::string>{"sent"});
  Pump(engine, [&] { return fetcher.log.size() == 2; });
  EXPECT_EQ(fetcher.log.back(), "resumed Success hello /a");
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->responseHeaders().at("content-type"), "application/json");
}

TEST(WebRequest, PostSendsRawBodyAndHeaders) {
  sdktest::TestServer server([](const Seen& s) { return Reply{201, s.method + ":" + s.body}; });
  platform::Engine engine;
  auto request = KeltoUtils::WebUtils::CreateRequestJson(server.Url("/asset-legacy/item"), R"({"a":"é"})", "POST");
  // The handler echoes method and body, so the reply shows that the two UTF-8 bytes of é (c3 a9)
  // arrive unchanged.
  request->SetRequestHeader("X-Custom", "yes");
  bool completed = false;
  // Storing isDone() instead of plain true also proves that the request already counts as done
  // when its callback runs.
  request->OnComplete([&](WebRequest& r) { completed = r.isDone(); });
  request->Send();
  Pump(engine, [&] { return request->isDone(); });
  EXPECT_TRUE(completed);
  EXPECT_EQ(request->result(), WebResult::Success);
  EXPECT_EQ(request->text(), "POST:{\"a\":\"\xc3\xa9\"}");
  const auto seen = server.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].contentType, "application/json");
  EXPECT_EQ(seen[0].custom, "yes");
}

TEST(WebRequest, FailureKinds) {
  sdktest::TestServer server([](const Seen& s) {
    return s.path == "/slow" ? Reply{200, "late", "text/plain", 1.0} : Reply{404, "no such thing"};
  });
  platform::Engine engine;
  auto missing = WebRequest::Get(server.Url("/missing"));
  auto refused = WebRequest::Get("http://127.0.0.1:" + std::to_string(sdktest::FreePort()) + "/");
  auto slow = WebRequest::Get(server.Url("/slow"));
  // The server holds /slow back for 1.0 s, well past this 0.3 s limit.
  slow->SetTimeout(0.3);
  auto badScheme = WebRequest::Get("file:///etc/passwd");
  for (auto& r : {missing, refused, slow, badScheme}) r->Send();
  Pump(engine, [&] { return missing->isDone() && refused->isDone() && slow->isDone() && badScheme->isDone(); });
  // An HTTP error status is still an answer, so code and body stay readable; the other three never
  // got one and end as ConnectionError.
  EXPECT_EQ(missing->result(), WebResult::ProtocolError);
  EXPECT_EQ(missing->responseCode(), 404);
  EXPECT_EQ(missing->text(), "no such thing");
  EXPECT_NE(missing->error().find("404"), std::string::npos) << missing->error();
  EXPECT_EQ(refused->result(), WebResult::ConnectionError);
  EXPECT_FALSE(refused->error().empty());
  EXPECT_EQ(slow->result(), WebResult::ConnectionError);  // timed out
  EXPECT_EQ(badScheme->result(), WebResult::ConnectionError);
  EXPECT_TRUE(badScheme->text().empty());
}

TEST(WebRequest, DefaultTimeoutIsThirtySeconds) {
  EXPECT_EQ(WebRequest::DefaultTimeout(), 30.0);
  EXPECT_EQ(WebRequest::Get("http://x/")->timeout(), 30.0);
}

TEST(WebRequest, ConnectionsToOneHostAreReused) {
  sdktest::TestServer server([](const Seen&) { return Reply{200, "ok"}; });
  platform::Engine engine;
  for (int i = 0; i < 5; ++i) {
    // Each request finishes before the next is sent, so its connection is idle and can be taken
    // again. Five requests from one remote port mean one connection.
    auto r = WebRequest::Get(server.Url("/n"));
    r->Send();
    Pump(engine, [&] { return r->isDone(); });
    ASSERT_EQ(r->result(), WebResult::Success);
  }
  std::set<int> ports;
  for (const auto& s : server.seen()) ports.insert(s.remotePort);
  EXPECT_EQ(server.requestCount(), 5);
  EXPECT_EQ(ports.size(), 1u);
}

TEST(WebRequest, BlockingHelperAndNoEngine) {
  sdktest::TestServer server([](const Seen&) { return Reply{200, "blocking"}; });
  auto r = WebRequest::Get(server.Url("/b"));
  r->SendBlocking();
  EXPECT_EQ(r->result(), WebResult::Success);
  EXPECT_EQ(r->text(), "blocking");
  // Without an engine nothing can drive a transfer: it fails at once.
  auto orphan = WebRequest::Get(server.Url("/b"));
  orphan->Send();
  EXPECT_TRUE(orphan->isDone());
  EXPECT_EQ(orphan->result(), WebResult::ConnectionError);
}

TEST(WebRequest, EngineTeardownEndsTransfersWithoutCallbacks) {
  sdktest::TestServer server([](const Seen&) { return Reply{200, "x", "text/plain", 1.0}; });
  auto r = WebRequest::Get(server.Url("/hang"));
  bool called = false;
  {
    platform::Engine engine;
    // The request outlives the engine, and one step against a reply delayed by 1 s leaves the
    // transfer in flight when the engine is destroyed.
    r->OnComplete([&](WebRequest&) { called = true; });
    r->Send();
    engine.Step(0.016f);
  }
  EXPECT_TRUE(r->isDone());
  EXPECT_EQ(r->error(), "aborted");
  EXPECT_FALSE(called);
}

}  // namespace
