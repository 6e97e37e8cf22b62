#pragma once
// Keeps the level map clear of the menu's panels: the camera is moved in its
// own plane so that the next level's marker sits at the centre of the free
// part of the screen (an empty UI object laid out between the panels; once
// every level is won the camera stays where it was built), and
// a marker that the screen UI would cover is hidden and cannot be pressed
// until it is clear again (after a change of screen size).

#include <vector>

#include "platform/engine/engine.h"

namespace platform {
class Camera;
}

namespace tarnfell {

class MapFraming : public platform::Component {
 public:
  platform::Handle<platform::Camera> camera;
  platform::Handle<platform::GameObject> view;  // the free part of the screen
  std::vector<platform::Handle<platform::GameObject>> points;  // the map points, level 1 first

 private:
  void LateUpdate() override;
};

class MapClearance : public platform::Component {
 public:
  std::vector<platform::Handle<platform::GameObject>> markers;  // each on its own world canvas
  // Share of a marker's size kept clear around it (its ring reaches past it).
  float margin = 0.12f;

 private:
  void LateUpdate() override;
};

}  // namespace tarnfell
