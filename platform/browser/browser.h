#pragma once
// Opening a URL in the user's browser: the first program named in $BROWSER
// (a ":"-separated list; "%s" in it stands for the URL), else xdg-open when
// there is a desktop session (DISPLAY or WAYLAND_DISPLAY) and the desktop
// opener is allowed. The program is started directly, never through a
// shell, so the URL cannot become a command.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Starts the browser and returns at once; false (logged) when no program
// could be started.
bool OpenUrl(std::string_view url);
// Replaces the opener for the rest of the run (tests); an empty function
// restores the real one.
void SetUrlOpener(std::function<bool(std::string_view)> opener);
// Whether OpenUrl has somewhere to show a page: a replaced opener, a
// $BROWSER entry, or xdg-open in a desktop session while it is allowed.
bool CanOpenUrl();
// Headless runs turn the desktop opener off, so that they never bring up a
// browser unasked; $BROWSER and a replaced opener still work. On by default.
void AllowDesktopOpener(bool allowed);

}  // namespace platform
