#pragma once
// Named scenes built by registered builders.

#include <memory>
#include <string>

namespace platform {

using SceneId = int;
// Objects kept across scene loads live in this scene.
inline constexpr SceneId kDontDestroyOnLoadScene = -1;

enum class LoadSceneMode { Single, Additive };

struct Scene {
  SceneId id = 0;
  std::string name;
  bool IsValid() const { return id != 0; }
  friend bool operator==(const Scene& a, const Scene& b) { return a.id == b.id; }
};

// The progress of an asynchronous scene load, polled by routines.
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : 0.9f * started_; }
  // True when the load could not happen (unknown scene); isDone is then set.
  bool failed() const { return failed_; }

 private:
  friend class Engine;
  bool done_ = false;
  bool failed_ = false;
  float started_ = 0.0f;
};

}  // namespace platform
