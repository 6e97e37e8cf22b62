#pragma once
// Templates of scene objects. A prefab is a recipe that fills a fresh object
// (children, components, their fields); Instantiate makes a new copy by
// running it. The copy's components wake only when the recipe has returned,
// so Awake sees the fields the recipe set.

#include <functional>
#include <memory>
#include <string>

namespace platform {

class GameObject;

class Prefab {
 public:
  using Build = std::function<void(GameObject&)>;
  Prefab() = default;
  Prefab(std::string name, Build build)
      : state_(std::make_shared<State>(State{std::move(name), std::move(build)})) {}

  explicit operator bool() const { return state_ != nullptr; }
  const std::string& name() const { return state_->name; }
  void BuildInto(GameObject& root) const {
    if (state_ && state_->build) state_->build(root);
  }
  friend bool operator==(const Prefab& a, const Prefab& b) { return a.state_ == b.state_; }

 private:
  struct State {
    std::string name;
    Build build;
  };
  std::shared_ptr<const State> state_;
};

}  // namespace platform
