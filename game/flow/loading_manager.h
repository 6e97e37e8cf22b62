#pragma once
// Every change of scene goes through the loading manager: it covers the
// change with the loading screen (trigger "Hide"), waits 1.5 s, loads the new
// scene in the background and uncovers it (trigger "Show") once it is in. It
// survives scene loads; each scene may carry its own, and only the first one
// created stays.
//
// Timing:
//   Awake      the first manager becomes `instance` and survives loads; a
//              later one destroys its object.
//   LoadScene  acts at once: "Hide" is set and the change is under way, so a
//              second call in the same frame is dropped.
//   The wait is real time: the end of a level slows the game to all but a
//   standstill, and a paused game stands still, yet their buttons still
//   change scene. Every scene, however it was loaded, starts at time scale 1.

#include <string>

#include "platform/engine/engine.h"

namespace platform {
class Animator;
}

namespace tarnfell {

class LoadingManager : public platform::Component {
 public:
  // ---- Scene-set ----
  platform::Handle<platform::Animator> animator;  // triggers "Hide" and "Show"

  // Seconds of real time between "Hide" and the start of the load.
  static constexpr float kCoverSeconds = 1.5f;

  // The manager that survives scene loads; empty until one is created.
  static inline platform::Handle<LoadingManager> instance;
  // Raised with the scene's name when a change starts (not for dropped calls).
  static inline platform::Event<const std::string&> OnLoadScene;

  // Starts a change to `sceneName`, unless one is under way (then nothing).
  void LoadScene(const std::string& sceneName);
  // From the start of a change until "Show".
  bool isLoading() const { return isLoading_; }

  // Changes scene through the surviving manager; with none (a scene built
  // without one), logs it and loads the scene directly.
  static void Load(const std::string& sceneName);

  static void ResetStaticsForTests();

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void SceneLoaded(platform::Scene scene, platform::LoadSceneMode mode);
  platform::Routine LoadSceneRoutine(std::string sceneName);
  void SetTrigger(const char* name);

  bool isLoading_ = false;
  bool hasLoadedScene_ = false;
};

}  // namespace tarnfell
