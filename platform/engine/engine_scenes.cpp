// Scenes: registered builders, loads now or in the frame, survivors of a load.

#include "platform/engine/engine.h"

#include <exception>

#include "platform/log/log.h"

namespace platform {

void Engine::DontDestroyOnLoad(GameObject& object) {
  // Marks the root, so a call on a child keeps its whole tree; DoLoad looks at the scene of roots
  // only.
  object.transform_.root().gameObject().scene_ = kDontDestroyOnLoadScene;
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  builders_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
  return builders_.count(std::string(name)) > 0;
}

Scene Engine::activeScene() const {
  for (auto& s : scenes_)
    if (s.scene.id == activeScene_) return s.scene;
  return {};
}

std::vector<Scene> Engine::loadedScenes() const {
  std::vector<Scene> out;
  for (auto& s : scenes_) out.push_back(s.scene);
  return out;
}

void Engine::LoadScene(std::string_view name, LoadSceneMode mode) {
  if (inFrame_) {
    pendingLoads_.push_back({std::string(name), mode, nullptr, frameCount_});
  } else {
    DoLoad(std::string(name), mode, nullptr);
  }
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  op->started_ = 1.0f;
  // Called in frame 10 this stores 11, so the load waits for the next frame. LoadScene called in
  // frame 10 stores 10 and is due as soon as ApplyPendingLoads runs.
  pendingLoads_.push_back({std::string(name), mode, op, frameCount_ + 1});
  return op;
}

void Engine::ApplyPendingLoads() {
  if (pendingLoads_.empty()) return;
  std::vector<PendingLoad> due, later;
  for (auto& p : pendingLoads_) (p.frame <= frameCount_ ? due : later).push_back(std::move(p));
  // Settled before the first DoLoad, whose builder or hooks may queue more loads; those wait for a
  // later call.
  pendingLoads_ = std::move(later);
  for (auto& p : due) DoLoad(p.name, p.mode, p.op.get());
}

void Engine::DoLoad(const std::string& name, LoadSceneMode mode, AsyncOperation* op) {
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    Log::Error("Scene '" + name + "' cannot be loaded: no such scene is registered");
    // An unknown name ends here with the loaded scenes untouched, and the operation's holder sees
    // done_ as well as failed_.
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
        if (!o->destroyed_ && !o->destroying_ && !o->transform().parent() &&
            o->scene_ != kDontDestroyOnLoadScene)
          doomed.push_back(o);
      }
      // If the hooks create nothing, the second pass finds no roots and ends the loop. The limit
      // of 8 keeps hooks that create objects on each pass from holding the load forever.
      if (doomed.empty()) break;
      for (GameObject* o : doomed) MarkDestroying(*o);
      for (GameObject* o : doomed) DisableForDestroy(*o);
      for (GameObject* o : doomed) FinishDestroy(*o);
    }
    scenes_.clear();
  }
  const Scene scene{nextSceneId_++, name};
  scenes_.push_back({scene});
  // An additive load becomes the active scene only when there is none yet.
  if (mode == LoadSceneMode::Single || activeScene_ == 0) activeScene_ = scene.id;

  // Saved because outside a frame a builder may load another scene, which runs a second DoLoad
  // inside this one.
  const SceneId before = buildingScene_;
  buildingScene_ = scene.id;
  // Entries from this index on come from this build; WakeConstructed starts there and leaves those
  // of an enclosing build alone.
  const size_t from = constructing_.size();
  ++constructionDepth_;
  try {
    builder(*this);
  } catch (const std::exception& e) {
    // What the builder made before it threw is kept, and the steps below still run for it.
    Log::Error("Scene '" + name + "' failed to build: " + e.what());
  } catch (...) {
    Log::Error("Scene '" + name + "' failed to build: unknown error");
  }
  --constructionDepth_;
  buildingScene_ = before;
  WakeConstructed(from);
  if (op) op->done_ = true;
  sceneLoaded.RaiseGuarded(
      [&](const char* what) {
        Log::Error("A scene-loaded handler failed after loading '" + name + "': " + what);
      },
      scene, mode);
}

}  // namespace platform
