// The second start hands its deep link to the running instance; the URL
// handler's desktop entry; the loopback listener's URL.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/net/deep_links.h"
#include "platform/net/loopback_listener.h"
#include "tests/common/scratch.h"
#include "tests/sdk/sdk_test_support.h"

namespace {

TEST(DeepLinkChannel, SecondStartForwardsToTheRunningInstance) {
  tests::ScratchDir dir;
  // The test never creates the run folder, so Listen has to make it, and the stat check below
  // relies on that.
  const auto socket = dir.path() / "run" / "deep-link.sock";
  std::string error;
  auto channel = platform::DeepLinkChannel::Listen(socket, &error);
  ASSERT_TRUE(channel) << error;
  // A second instance cannot listen; it forwards instead.
  EXPECT_FALSE(platform::DeepLinkChannel::Listen(socket, &error));
  EXPECT_NE(error.find("another instance"), std::string::npos) << error;
  struct stat st{};
  ASSERT_EQ(::stat(socket.parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);  // the folder is the user's alone

  platform::Engine engine;
  engine.AddSystem(channel.get());
  std::vector<std::string> got;
  platform::DeepLinks::Activated().Add(&got, [&](const std::string& url) { got.push_back(url); });
  // Both links are sent before the engine has stepped at all, so they must be kept until Step
  // delivers them, in the order sent.
  ASSERT_TRUE(platform::DeepLinkChannel::Forward(socket, "tarnfell://auth?token=a.b.c"));
  ASSERT_TRUE(platform::DeepLinkChannel::Forward(socket, "tarnfell://auth?token=d.e.f"));
  // Polls because no particular step is promised to deliver. The sleeps add up to 200 x 5 ms,
  // about a second, and the loop ends early once both links are in.
  for (int i = 0; i < 200 && got.size() < 2; ++i) {
    engine.Step(0.016f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(got, (std::vector<std::string>{"tarnfell://auth?token=a.b.c", "tarnfell://auth?token=d.e.f"}));
  // The handler refers to got and the engine was given a raw pointer, so both are detached before
  // reset destroys the channel. The address of got is the key that Add was given.
  platform::DeepLinks::Activated().Remove(&got);
  engine.RemoveSystem(channel.get());
  channel.reset();
  // Gone: forwarding fails, and a crash's leftover socket file does not block the next start.
  EXPECT_FALSE(platform::DeepLinkChannel::Forward(socket, "tarnfell://x"));
  // This creates an ordinary empty file at the path, so Listen must cope with a path that exists
  // but has nobody listening.
  std::ofstream(socket) << "";
  EXPECT_TRUE(platform::DeepLinkChannel::Listen(socket, &error)) << error;
}

TEST(UrlHandler, DesktopEntryNamesTheProgramAndTheScheme) {
  tests::ScratchDir apps;
  const auto file = platform::InstallUrlHandler(sdktest::SourcePath("assets/desktop/tarnfell.desktop"),
                                                "/opt/tarn fell/bin/tarnfell", apps.path());
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // The program path contains a space, hence the quotes; %u is the desktop entry code for a single
  // URL.
  EXPECT_NE(text.str().find("Exec=\"/opt/tarn fell/bin/tarnfell\" --deep-link %u"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("MimeType=x-scheme-handler/tarnfell;"), std::string::npos);
}

TEST(LoopbackListener, UrlForms) {
  const auto ok = platform::ParseListenerUrl("http://127.0.0.1:6700/auth/");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->port, 6700);
  EXPECT_EQ(ok->path, "/auth/");
  EXPECT_EQ(platform::ParseListenerUrl("http://localhost:1/")->host, "localhost");
  // In order: wrong scheme, no port, port zero, port above 65535, no closing slash, a query, no
  // host. The query case ends in a slash so that only the question mark can be at fault.
  for (const char* bad : {"https://127.0.0.1:6700/auth/", "http://127.0.0.1/auth/", "http://127.0.0.1:0/auth/",
                          "http://127.0.0.1:70000/auth/", "http://127.0.0.1:6700/auth", "http://127.0.0.1:6700/a?b/",
                          "http://:6700/auth/"})
    EXPECT_FALSE(platform::ParseListenerUrl(bad)) << bad;
}

TEST(LoopbackListener, TakenPortIsReported) {
  const int port = sdktest::FreePort();
  platform::LoopbackListener first, second;
  std::string error;
  ASSERT_TRUE(first.Start({"127.0.0.1", port, "/auth/"}, &error)) << error;
  EXPECT_FALSE(second.Start({"127.0.0.1", port, "/auth/"}, &error));
  EXPECT_NE(error.find(std::to_string(port)), std::string::npos) << error;
}

}  // namespace
