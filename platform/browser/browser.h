#pragma once
// Opening a URL in the user's browser: the first program named in $BROWSER
// (a ":"-separated list; "%s" in it stands for the URL), else xdg-open when
// there is a desktop session (DISPLAY or WAYLAND_DISPLAY) and the desktop
// opener is allowed. In a web page (page.h) it sends the page there, once
// the page offers a login. The program is started directly, never through a
// shell, so the URL cannot become a command.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// What became of the program OpenUrl started, filled in from another thread
// when it exits (a launcher such as xdg-open exits at once, non-zero when it
// found nothing to show the page with).
struct BrowserLaunch {
  std::string program;
  std::atomic<bool> exited{false};
  std::atomic<int> status{0};  // the exit status, or 128 + the signal
};

// Starts the browser and returns at once; false (logged) when no program
// could be started. With `launch`, it is set to the started program's watch
// (left empty when a replaced opener handled the URL).
bool OpenUrl(std::string_view url, std::shared_ptr<const BrowserLaunch>* launch = nullptr);
// Replaces the opener for the rest of the run (tests); an empty function
// restores the real one.
void SetUrlOpener(std::function<bool(std::string_view)> opener);
// Whether OpenUrl has somewhere to show a page: a replaced opener, a
// $BROWSER entry, or xdg-open in a desktop session while it is allowed.
bool CanOpenUrl();
// Why CanOpenUrl is false, for the player: no display or browser, or, in
// a web page, no SDK config to log in with.
std::string NoOpenerReason();
// Headless runs turn the desktop opener off, so that they never bring up a
// browser unasked; $BROWSER and a replaced opener still work. On by default.
void AllowDesktopOpener(bool allowed);

}  // namespace platform
