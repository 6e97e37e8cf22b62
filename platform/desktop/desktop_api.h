#pragma once
// The entry points of the desktop module: the one piece of the program that
// links SDL2, SDL2_mixer and SDL2_ttf (and so, behind them, the display,
// audio, codec and font libraries). platform/ loads it only when a window,
// a sound device, text drawing or a game controller is first wanted, so a
// headless run maps none of those libraries. Plain C types only: the module
// links nothing of platform/. Main thread only.

#include <cstdint>

namespace platform::desktop {

// Raised whenever the table changes shape; a module of another build is refused.
inline constexpr uint32_t kApiVersion = 1;
// The module's exported symbol: a function returning the table.
inline constexpr const char* kEntryPoint = "tarnfell_desktop_api";

enum class EventKind : int32_t {
  Quit,       // the window was closed
  Escape,     // the Escape key went down
  Resized,    // the drawable size changed
  FocusLost,
  MouseDown,  // left button, a real mouse (not a touch SDL turned into one)
  MouseMove,
  MouseUp,
  FingerDown,  // touch screens
  FingerMove,
  FingerUp,
};

struct Event {
  EventKind kind;
  int32_t x, y;    // mouse: window points from the top-left
  float fx, fy;    // finger: 0..1 of the window from the top-left
  int64_t finger;  // the device's id of the finger
};

// 0 on success unless said otherwise; error() then names why not.
struct Api {
  uint32_t version;
  // The last failure's text, as the libraries word it.
  const char* (*error)();

  // A window with a current OpenGL 3.3 core context, or nullptr; error() is
  // then the whole reason ("no display: ...", "cannot open a window: ...").
  void* (*windowOpen)(const char* title, int width, int height, int vsync, int* vsyncOn);
  void (*windowClose)(void* window);
  void* (*glProc)(const char* name);
  void (*drawableSize)(void* window, int* width, int* height);
  void (*windowSize)(void* window, int* width, int* height);
  void (*swap)(void* window);
  // 1 and the next event, or 0 when none is pending.
  int (*poll)(Event* event);

  // The default audio device with `voices` channels; its rate and channels.
  int (*audioOpen)(int voices, int* rate, int* channels);
  void (*audioClose)();
  // A chunk playing 16-bit samples that the caller keeps alive.
  void* (*chunkMake)(const void* pcm, uint32_t bytes);
  void (*chunkFree)(void* chunk);
  // The channel it plays on, or -1.
  int (*voicePlay)(void* chunk, int loop);
  void (*voiceHalt)(int channel);  // -1: every channel
  int (*voicePlaying)(int channel);
  void (*voiceVolume)(int channel, float volume);  // 0..1

  // Text rasterising, started once for the fonts opened after it.
  int (*textStart)();
  void (*textStop)();
  void* (*fontOpen)(const char* path, int pixelSize);
  void (*fontClose)(void* font);
  // White UTF-8 text, wrapped at `wrap` pixels (0: none), lines aligned
  // left (0), centred (1) or right (2), handed to `sink` as RGBA rows from
  // the top, `pitch` bytes apart.
  using TextSink = void (*)(void* context, int width, int height, const uint8_t* rgba, int pitch);
  int (*textRender)(void* font, const char* utf8, int align, int wrap, TextSink sink, void* context);

  // Game controllers.
  int (*controllersStart)();
  int (*controllersStarted)();  // 1 while started
  void (*controllersStop)();
  // The first connected game controller and its name (may be null), or nullptr.
  void* (*controllerOpenFirst)(const char** name);
  int (*controllerAttached)(void* controller);
  void (*controllerClose)(void* controller);
  int (*controllerRumble)(void* controller, uint16_t low, uint16_t high, uint32_t milliseconds);
};

using EntryPoint = const Api* (*)();

}  // namespace platform::desktop
