// Scenes: registered builders, loads now or in the frame, survivors of a load.

#include "platform/engine/engine.h"
#include "platform/engine/engine_state.h"

#include <exception>

#include "platform/log/log.h"

namespace platform {

// Keeps scene builders by name and loads scenes from them, at once or at a later point of the
// frame. LoadScene and LoadSceneAsync lead to DoLoad, directly or through pendingLoads and
// ApplyPendingLoads. DoLoad unloads the old scenes in Single mode, runs the builder, wakes what it
// constructed and raises sceneLoaded. Survival is decided at the root of a hierarchy, so
// DontDestroyOnLoad marks the root of the given object.
void Engine::DontDestroyOnLoad(GameObject& object) {
  object.transform_.root().gameObject().scene_ = kDontDestroyOnLoadScene;
}

// Registering a name again replaces its builder.
void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  s_->builders[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
  return s_->builders.count(std::string(name)) > 0;
}

Scene Engine::activeScene() const {
  for (auto& s : s_->scenes)
    if (s.scene.id == s_->activeScene) return s.scene;
  return {};
}

std::vector<Scene> Engine::loadedScenes() const {
  std::vector<Scene> out;
  for (auto& s : s_->scenes) out.push_back(s.scene);
  return out;
}

void Engine::LoadScene(std::string_view name, LoadSceneMode mode) {
  if (inFrame_) {
    s_->pendingLoads.push_back({std::string(name), mode, nullptr, frameCount_});
  } else {
    DoLoad(std::string(name), mode, nullptr);
  }
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  op->started_ = 1.0f;
  // Due from the next frame on: requested at frame 10, it loads once frameCount_ reaches 11, even
  // if asked for outside a frame.
  s_->pendingLoads.push_back({std::string(name), mode, op, frameCount_ + 1});
  return op;
}

void Engine::ApplyPendingLoads() {
  if (s_->pendingLoads.empty()) return;
  std::vector<PendingLoad> due, later;
  for (auto& p : s_->pendingLoads) (p.frame <= frameCount_ ? due : later).push_back(std::move(p));
  // Stored before any load runs, so requests made by builders or handlers join the list and wait
  // for the next call.
  s_->pendingLoads = std::move(later);
  for (auto& p : due) DoLoad(p.name, p.mode, p.op.get());
}

void Engine::DoLoad(const std::string& name, LoadSceneMode mode, AsyncOperation* op) {
  auto it = s_->builders.find(name);
  if (it == s_->builders.end()) {
    Log::Error("Scene '" + name + "' cannot be loaded: no such scene is registered");
    // An unknown name fails before anything is unloaded, so the current scenes stay.
    if (op) op->done_ = op->failed_ = true;
    return;
  }
  const SceneBuilder builder = it->second;  // a handler may register scenes meanwhile
  if (mode == LoadSceneMode::Single) {
    // OnDisable of every unloaded object, then OnDestroy of every one. Objects
    // their hooks create belong to the old scenes and go as well.
    for (int pass = 0; pass < 8; ++pass) {
      std::vector<GameObject*> doomed;
      for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        // Only roots are collected, as the destroy steps descend to the children themselves.
        if (!o->destroyed_ && !o->destroying_ && !o->transform().parent() &&
            o->scene_ != kDontDestroyOnLoadScene)
          doomed.push_back(o);
      }
      if (doomed.empty()) break;
      for (GameObject* o : doomed) MarkDestroying(*o);
      for (GameObject* o : doomed) DisableForDestroy(*o);
      for (GameObject* o : doomed) FinishDestroy(*o);
    }
    s_->scenes.clear();
  }
  const Scene scene{s_->nextSceneId++, name};
  s_->scenes.push_back({scene});
  // Ids start at 1 and 0 means no active scene, so the first scene becomes active even when loaded
  // additively.
  if (mode == LoadSceneMode::Single || s_->activeScene == 0) s_->activeScene = scene.id;

  // Saved and restored because a builder may itself load a scene outside a frame, which nests
  // DoLoad.
  const SceneId before = s_->buildingScene;
  s_->buildingScene = scene.id;
  const size_t from = s_->constructing.size();
  ++s_->constructionDepth;
  try {
    builder(*this);
  } catch (const std::exception& e) {
    // A failed build is not rolled back: the scene stays listed, objects already made are woken
    // and the handlers still run.
    Log::Error("Scene '" + name + "' failed to build: " + e.what());
  } catch (...) {
    Log::Error("Scene '" + name + "' failed to build: unknown error");
  }
  --s_->constructionDepth;
  s_->buildingScene = before;
  WakeConstructed(from);
  // Set before the event, so handlers already see the operation as done.
  if (op) op->done_ = true;
  sceneLoaded.RaiseGuarded(
      [&](const char* what) {
        Log::Error("A scene-loaded handler failed after loading '" + name + "': " + what);
      },
      scene, mode);
}

}  // namespace platform
