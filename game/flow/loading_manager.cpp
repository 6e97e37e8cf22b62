/*
 * Runs a scene change as one coroutine on the manager kept across scenes, with two flags as its
 * state. isLoading_ is up from the coroutine's first step to its last and turns away overlapping
 * requests. hasLoadedScene_ is raised by the engine's sceneLoaded event and taken down by the
 * coroutine, which uses it to decide when to uncover.
 */
#include "game/flow/loading_manager.h"

#include "platform/anim/animator.h"
#include "platform/log/log.h"

namespace tarnfell {

void LoadingManager::ResetStaticsForTests() {
  instance.Reset();
  OnLoadScene.Clear();
}

void LoadingManager::Awake() {
  if (!instance) {
    instance = this;
    platform::DontDestroyOnLoad(gameObject());
  } else if (instance.get() != this) {
    platform::Destroy(gameObject());
  }
}

void LoadingManager::OnEnable() { engine().sceneLoaded.Add(this, &LoadingManager::SceneLoaded); }
void LoadingManager::OnDisable() { engine().sceneLoaded.Remove(this, &LoadingManager::SceneLoaded); }

void LoadingManager::SceneLoaded(platform::Scene /*scene*/, platform::LoadSceneMode mode) {
  hasLoadedScene_ = true;
  // The slow-motion end of a level and the pause panel both leave the time
  // scale low, and nothing in the new scene would raise it again.
  if (mode == platform::LoadSceneMode::Single) platform::Time::SetTimeScale(1.0f);
}

void LoadingManager::LoadScene(const std::string& sceneName) {
  if (isLoading_) return;
  StartCoroutine(LoadSceneRoutine(sceneName));
}

void LoadingManager::Load(const std::string& sceneName) {
  if (auto* manager = instance.get()) {
    manager->LoadScene(sceneName);
    return;
  }
  platform::Log::Error("No loading manager: loading scene '" + sceneName + "' without the loading screen");
  platform::Engine::Current().LoadScene(sceneName);
  // This path has no surviving manager to rely on for sceneLoaded, so the time scale is raised
  // here.
  platform::Time::SetTimeScale(1.0f);
}

void LoadingManager::SetTrigger(const char* name) {
  if (auto* a = animator.get()) a->SetTrigger(name);
}

// Takes the name by value, since the coroutine outlives the caller's string across its waits.
platform::Routine LoadingManager::LoadSceneRoutine(std::string sceneName) {
  isLoading_ = true;
  platform::Log::Info("Loading scene '" + sceneName + "'");
  SetTrigger("Hide");
  OnLoadScene.Raise(sceneName);
  co_await platform::WaitForSecondsRealtime(kCoverSeconds);
  const auto op = engine().LoadSceneAsync(sceneName);
  while (!op->isDone()) co_await platform::WaitForEndOfFrame();
  // A failed load is only logged: the routine still reaches "Show" and lowers isLoading_, so later
  // changes are not turned away.
  if (op->failed()) platform::Log::Error("Loading screen: scene '" + sceneName + "' did not load");
  // With the notification already in, the flag is consumed; otherwise one more frame passes before
  // uncovering.
  if (hasLoadedScene_) {
    hasLoadedScene_ = false;
  } else {
    co_await platform::NextFrame();
  }
  SetTrigger("Show");
  isLoading_ = false;
}

}  // namespace tarnfell
