#pragma once
// Parts of the game screen that scenes carry and other parts refer to, with
// no behaviour of their own beyond what is noted.

#include "platform/engine/engine.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace tarnfell {

class WarningText : public platform::Component {
 public:
  platform::Handle<platform::Text> text;
};

// The scene's warning line maker: `instance` is set on creation.
class WarnigTextController : public platform::Component {
 public:
  static inline platform::Handle<WarnigTextController> instance;
  platform::Prefab warningText;  // a template carrying a WarningText

  static void ResetStaticsForTests() { instance.Reset(); }

 private:
  void Awake() override { instance = this; }
};

class BossBarLife : public platform::Component {
 public:
  platform::Handle<platform::GameObject> grafics;
  platform::Handle<platform::Image> image;
  float maxLife = 0;
};

class HealingDisplay : public platform::Component {};

}  // namespace tarnfell
