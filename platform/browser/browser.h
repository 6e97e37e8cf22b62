#pragma once
// Opening a URL in the user's browser: the first program named in $BROWSER
// (a ":"-separated list; "%s" in it stands for the URL), else xdg-open. The
// program is started directly, never through a shell, so the URL cannot
// become a command.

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

}  // namespace platform
