/*
 * Hands a URL to the replaced opener if one is set, else to the $BROWSER entries in turn, else to
 * xdg-open; the web build sends its own page there instead. Each started program is watched by a
 * detached thread that reports its end through a shared BrowserLaunch. g_mutex guards the opener
 * and the desktop flag, which may be changed while another thread opens a URL.
 */
#include "platform/browser/browser.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/browser/page.h"
#include "platform/log/log.h"

extern char** environ;

namespace platform {
namespace {

std::mutex g_mutex;
std::function<bool(std::string_view)> g_opener;
bool g_desktopAllowed = true;

bool HasBrowserVariable() {
  const char* browser = std::getenv("BROWSER");
  return browser && *browser;
}

bool HasDesktop() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
}

bool Spawn(std::vector<std::string> argv, std::shared_ptr<const BrowserLaunch>* launch) {
#ifdef __EMSCRIPTEN__
  (void)argv;
  (void)launch;
  return false;
#endif
  std::vector<char*> args;
  // These pointers reach into argv's strings, so argv must stay unchanged until the spawn call
  // returns.
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  // Shared with the thread below, so the caller may drop its copy before the program exits.
  auto watch = std::make_shared<BrowserLaunch>();
  watch->program = argv[0];
  if (launch) *launch = watch;
  // Reaped in the background so that a launcher that exits leaves no zombie.
  std::thread([pid, watch] {
    int status = 0;
    // An exit code of 3 is stored as 3; death by signal 9 becomes 128 + 9 = 137.
    if (waitpid(pid, &status, 0) == pid)
      watch->status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 0;
    // Set last, so that whoever sees exited as true also reads the final status.
    watch->exited = true;
  }).detach();
  return true;
}

// Words of one $BROWSER entry, split at blanks (no quoting: it is not a shell line).
std::vector<std::string> Command(const std::string& entry, std::string_view url) {
  std::vector<std::string> words;
  std::istringstream in(entry);
  bool placed = false;
  for (std::string w; in >> w;) {
    // Replaced after the split, so a URL stays within one argument whatever it contains. Only the
    // first %s of a word is filled in: "viewer -n %s" gives three words, and plain "viewer" gets
    // the URL appended below.
    if (const auto at = w.find("%s"); at != std::string::npos) {
      w.replace(at, 2, url);
      placed = true;
    }
    words.push_back(w);
  }
  if (!words.empty() && !placed) words.emplace_back(url);
  return words;
}

bool OpenWithSystem(std::string_view url, bool desktopAllowed, std::shared_ptr<const BrowserLaunch>* launch) {
#ifdef __EMSCRIPTEN__
  // A page starts no programs: it goes to the login page itself.
  (void)desktopAllowed;
  (void)launch;
  if (page::Page* p = page::Current(); p && page::LoginOffered()) return p->Go(std::string(url));
  Log::Error("browser: opening the login page: " + NoOpenerReason());
  return false;
#endif
  if (const char* browser = std::getenv("BROWSER"); browser && *browser) {
    std::stringstream list(browser);
    for (std::string entry; std::getline(list, entry, ':');) {
      auto argv = Command(entry, url);
      // An empty entry gives no words and is skipped. The first program that starts ends the
      // search, even if it later exits with an error.
      if (!argv.empty() && Spawn(argv, launch)) return true;
    }
  }
  if (!desktopAllowed || !HasDesktop()) {
    Log::Error("browser: no $BROWSER and no desktop session to open the login page in");
    return false;
  }
  if (Spawn({"xdg-open", std::string(url)}, launch)) return true;
  Log::Error("browser: cannot start $BROWSER or xdg-open to open the login page");
  return false;
}

}  // namespace

bool OpenUrl(std::string_view url, std::shared_ptr<const BrowserLaunch>* launch) {
  std::function<bool(std::string_view)> opener;
  bool desktopAllowed = true;
  {
    // Copied under the lock but called after it is released, so an opener may itself call
    // SetUrlOpener or CanOpenUrl without deadlock.
    std::lock_guard lock(g_mutex);
    opener = g_opener;
    desktopAllowed = g_desktopAllowed;
  }
  if (launch) launch->reset();
  return opener ? opener(url) : OpenWithSystem(url, desktopAllowed, launch);
}

bool CanOpenUrl() {
  std::lock_guard lock(g_mutex);
#ifdef __EMSCRIPTEN__
  return g_opener || (page::Current() && page::LoginOffered());
#endif
  return g_opener || HasBrowserVariable() || (g_desktopAllowed && HasDesktop());
}

std::string NoOpenerReason() {
#ifdef __EMSCRIPTEN__
  return "login is not available in the web build without the SDK's config (the page's kelto=URL)";
#endif
  return "there is no display or browser to show the login page in";
}

void AllowDesktopOpener(bool allowed) {
  std::lock_guard lock(g_mutex);
  g_desktopAllowed = allowed;
}

void SetUrlOpener(std::function<bool(std::string_view)> opener) {
  std::lock_guard lock(g_mutex);
  g_opener = std::move(opener);
}

}  // namespace platform
