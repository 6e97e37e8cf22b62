/*
 * Numbers objects from 1 and clears their life token on destruction, emptying handles.
 */
#include "platform/engine/object.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<uint64_t> g_nextId{1};
}

Object::Object() : id_(g_nextId++), token_(std::make_shared<LifeToken>()) {}
Object::~Object() { token_->alive = false; }

}  // namespace platform
