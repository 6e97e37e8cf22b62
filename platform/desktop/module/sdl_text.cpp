// Text rasterised by SDL_ttf.

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/desktop/module/module.h"

namespace platform::desktop::sdl {
namespace {

int Start() {
  // TTF_Init counts its calls. Skipping it when already started keeps the count at one, so a
  // single TTF_Quit in Stop ends it.
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    SetLibraryError();
    return -1;
  }
  return 0;
}

void Stop() {
  if (TTF_WasInit()) TTF_Quit();
}

void* FontOpen(const char* path, int size) {
  TTF_Font* f = TTF_OpenFont(path, size);
  if (!f) SetLibraryError();
  return f;
}

void FontClose(void* f) { TTF_CloseFont(static_cast<TTF_Font*>(f)); }

int Render(void* f, const char* text, int align, int wrap, Api::TextSink sink, void* context) {
  auto* font = static_cast<TTF_Font*>(f);
  const SDL_Color white{255, 255, 255, 255};
  // The alignment stays set on the font, so each call sets it again.
  TTF_SetFontWrappedAlign(font, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                             : TTF_WRAPPED_ALIGN_CENTER);
  // A negative wrap would turn into a huge unsigned width; 0 breaks lines only at newlines.
  SDL_Surface* raw = TTF_RenderUTF8_Blended_Wrapped(font, text, white, static_cast<Uint32>(std::max(0, wrap)));
  if (!raw) {
    SetLibraryError();
    return -1;
  }
  // ABGR8888 names a packed 32-bit value: on a little-endian machine its bytes lie in memory as R,
  // G, B, A.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(raw);
  if (!rgba) {
    SetLibraryError();
    return -1;
  }
  // The pixels are freed right after this call, so the sink must copy what it keeps.
  sink(context, rgba->w, rgba->h, static_cast<const uint8_t*>(rgba->pixels), rgba->pitch);
  SDL_FreeSurface(rgba);
  return 0;
}

}  // namespace

void FillText(Api& api) {
  api.textStart = &Start;
  api.textStop = &Stop;
  api.fontOpen = &FontOpen;
  api.fontClose = &FontClose;
  api.textRender = &Render;
}

}  // namespace platform::desktop::sdl
