#pragma once
// The parts of the level map. The level number is the count of completed
// levels; the level the game scene plays next is level number + 1.

#include <vector>

#include "platform/engine/engine.h"
#include "platform/math/color.h"

namespace platform {
class Button;
class Image;
class LineRenderer;
class Text;
}  // namespace platform

namespace tarnfell {

// A level's button. On creation its label shows `level`, and it can be
// pressed for every completed level and the next one. Play(), its click
// action, loads "Main" at once, without the loading screen.
class LevelButton : public platform::Component {
 public:
  int level = 0;
  platform::Handle<platform::Text> text;
  platform::Handle<platform::Button> button;  // on the same object when unset

  void Play();

 private:
  void Awake() override;
};

// A level's marker. At start its label shows `level`; the next level to
// play takes `levelColor`, later levels `nextColor`, and completed levels
// keep their authored colour (image and label alike).
class LevelMenu : public platform::Component {
 public:
  platform::Color levelColor{1, 1, 1, 1};
  platform::Color nextColor{1, 1, 1, 1};
  platform::Handle<platform::Image> iconImage;
  int level = 0;
  platform::Handle<platform::Text> text;

 private:
  void Start() override;
};

// The path through the completed levels: at start the line on the same
// object gets one point per completed level (up to the last map point), at
// the world positions of `levels` in order. Start it after the map has
// scrolled (MapLevels).
class LineMenu : public platform::Component {
 public:
  std::vector<platform::Handle<platform::GameObject>> levels;  // the map points, in level order

 private:
  void Start() override;
  platform::Handle<platform::LineRenderer> lineRenderer;
};

// Scrolls the map to the player's progress: at start the object's world
// position becomes (0, baseY + offset x level number, 0).
class MapLevels : public platform::Component {
 public:
  float baseY = 0;
  float offset = 0;

 private:
  void Start() override;
};

// At start the label on the same object shows level number + offset.
class LevelDisplay : public platform::Component {
 public:
  int offset = 0;
  int maxLevel = 0;  // the map's last level: the number stops there (0: no end)

 private:
  void Start() override;
};

}  // namespace tarnfell
