// A second start of the game with a deep link hands it to the running one
// over the local socket, and the link's token never reaches the log.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/scratch.h"

extern char** environ;

namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The search goes on one character after each match, so overlapping matches count too.
size_t CountOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Polls every 20 ms and tests the condition before the clock, so it is checked at least once.
template <class F>
bool WaitFor(F done, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

TEST(TarnfellDeepLink, ASecondStartHandsItsLinkToTheRunningGame) {
  tests::ScratchDir runtime, data;
  const std::string game = tests::BinPath("tarnfell").string();
  const auto firstErr = runtime.path() / "first.err";
  // Set before either start, because both inherit it and must look for the socket under the same
  // folder. The scratch folder also keeps the test away from a game the user is running.
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);

  // The running game: started by a link, it listens for later ones.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, firstErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The huge frame count keeps the first game alive until it is killed below.
  std::vector<std::string> args = {game, "--headless", "--scene", "demo", "--frames", "1000000000",
                                   "--data-dir", data.path().string(), "--deep-link",
                                   "tarnfell://auth?token=first-secret"};
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must not change until the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t first = 0;
  ASSERT_EQ(posix_spawn(&first, game.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  const auto socket = runtime.path() / "tarnfell" / "deep-link.sock";
  // Kept in a variable rather than asserted, since a failed ASSERT would return here and leave the
  // first game running.
  const bool listening = WaitFor([&] { return std::filesystem::exists(socket); }, 20);

  std::string output;
  int status = -1;
  if (listening) {
    // This goes through a shell, so the paths and the link with its question mark are quoted; 2>&1
    // puts both output streams into the one pipe.
    const std::string cmd = "'" + game + "' --headless --data-dir '" + data.path().string() +
                            "' --deep-link 'tarnfell://auth?token=second-secret' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[512];
    while (p && fgets(buf, sizeof buf, p)) output += buf;
    status = p ? pclose(p) : -1;
  }
  // The first game's own link accounts for one of the two lines, the handed-over link for the
  // other.
  const bool delivered = listening && WaitFor([&] { return CountOf(ReadFile(firstErr), "Deep link received") >= 2; }, 20);
  // The game is stopped and reaped before the checks, which also means its log is complete when
  // read for the last time.
  kill(first, SIGTERM);
  waitpid(first, nullptr, 0);
  unsetenv("XDG_RUNTIME_DIR");

  ASSERT_TRUE(listening) << "the first start never listened: " << ReadFile(firstErr);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("deep link handed to the running game"), std::string::npos) << output;
  EXPECT_EQ(output.find("level:"), std::string::npos) << "the second start played instead: " << output;
  EXPECT_TRUE(delivered) << ReadFile(firstErr);
  const std::string log = ReadFile(firstErr);
  // Both tokens contain this word, so one search covers the first link and the second.
  EXPECT_EQ(log.find("secret"), std::string::npos) << log;
}

}  // namespace
