#pragma once
// A component to start routines on, and small routines shared by the
// routine tests.

#include <functional>
#include <string>

#include "platform/engine/engine.h"

namespace tests::routines {

using platform::Engine;
using platform::GameObject;
using platform::Routine;

inline uint64_t FrameNow() { return Engine::Current().frameCount(); }

// A component to start routines on.
class Host : public platform::Component {
 public:
  std::function<void(Host&)> onUpdate;

 private:
  void Update() override {
    if (onUpdate) onUpdate(*this);
  }
};

inline Host& MakeHost(Engine& engine, const std::string& name = "host") {
  Host* h = nullptr;
  engine.CreateObject(name, [&](GameObject& o) { h = &o.AddComponent<Host>(); });
  return *h;
}

// Records in `released` when the routine's frame is destroyed.
struct Guard {
  bool* released;
  ~Guard() { *released = true; }
};

// Awaits one `Wait`, then stores the frame it resumed in.
template <class Wait>
Routine AwaitOnce(Wait wait, int64_t* resumedAt) {
  co_await std::move(wait);
  *resumedAt = static_cast<int64_t>(FrameNow());
}

// Counts frames forever, one per NextFrame.
inline Routine CountFrames(int* count, bool* released) {
  Guard g{released};
  for (;;) {
    co_await platform::NextFrame{};
    ++*count;
  }
}

}  // namespace tests::routines
