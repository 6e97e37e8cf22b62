#pragma once
// Inside the desktop module: each file fills its part of the table.

#include <string>

#include "platform/desktop/desktop_api.h"

namespace platform::desktop::sdl {

// What error() returns until the next failure.
void SetError(std::string why);
// The libraries' own text for their last failure.
void SetLibraryError();

void FillWindow(Api& api);
void FillAudio(Api& api);
void FillText(Api& api);
void FillControllers(Api& api);

}  // namespace platform::desktop::sdl
