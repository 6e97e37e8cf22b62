#pragma once
// The base of everything that lives in a scene: a name, an id, and the life
// token that handles watch.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/handle.h"

namespace platform {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  uint64_t instanceId() const { return id_; }
  // False from the moment the object is destroyed (its handles read empty).
  bool alive() const { return token_->alive; }
  std::shared_ptr<const LifeToken> lifeToken() const { return token_; }

 protected:
  void MarkDead() { token_->alive = false; }

 private:
  std::string name_;
  uint64_t id_;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace platform
