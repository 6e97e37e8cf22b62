#pragma once
// What a player sees on the screen: the shootable things (enemies, missiles,
// power-ups) in front of the main camera and inside the screen, each with
// where its model lies on the screen, and whether a rock (an object tagged
// "Rock") is drawn in front of it. Found the way the picture is made:
// through the camera's projection of the models' bounds, nothing else.

#include <cstdint>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/rect.h"

namespace tarnfell {
class EnemyAI;
}

namespace tarnfell::qa {

enum class TargetKind { Enemy, Missile, PowerUp };

struct Sighting {
  uint64_t key = 0;  // the object's instance id: the same thing seen again
  TargetKind kind = TargetKind::Enemy;
  platform::Vec2 centre{0, 0};  // of its on-screen box, screen pixels
  platform::Rect box;           // its model's extent on the screen
  float distance = 0;           // in front of the camera, world units
  bool onScreen = false;        // false: behind the camera or off the screen
  bool hidden = false;          // behind a rock, as drawn
};

// One camera's projection, taken once per look.
class Projection {
 public:
  explicit Projection(const platform::Camera& camera);
  // Screen pixels and the depth in front of the camera.
  platform::Vec3 Project(const platform::Vec3& world) const;
  // Turn in degrees (right, up) from the screen's centre to a screen point.
  platform::Vec2 AngleFromCentre(const platform::Vec2& screen) const;
  platform::Vec2 size() const { return size_; }
  platform::Vec2 centre() const { return size_ * 0.5f; }
  platform::Vec3 position() const { return position_; }
  platform::Vec3 forward() const { return forward_; }
  const platform::Mat4& viewProjection() const { return viewProjection_; }

 private:
  platform::Mat4 viewProjection_;
  platform::Vec2 size_;
  float focal_;  // pixels per unit of tan(angle), vertically
  platform::Vec3 position_, forward_;
};

class ScreenView {
 public:
  // Shootable things are looked for among the scene's objects every
  // `searchEvery` frames (how soon something new is noticed); the ones known
  // are followed every look.
  explicit ScreenView(int searchEvery = 6) : searchEvery_(searchEvery) {}

  // Looks at the screen through `camera`, whose projection is `view`. `out`
  // gets every shootable thing known, alive and in front of the camera;
  // `onScreen` tells the visible.
  void Look(const platform::Engine& engine, const platform::Camera& camera, const Projection& view,
            std::vector<Sighting>& out);

 private:
  struct Known {
    platform::Handle<platform::GameObject> object;
    // Its enemy part (made with it), read for life each look: empty for rocks.
    platform::Handle<const EnemyAI> enemy;
    uint64_t key;
    TargetKind kind;
    platform::Vec3 localMin, localMax;  // the model's bounds in the object's own space
  };
  // New objects each time, every object now and then (a pooled copy comes
  // back under its old identity).
  void Search(const platform::Engine& engine, bool everything);
  // Known from now on if it is a shootable thing not known yet.
  void Notice(platform::GameObject& object);
  // The screen box and nearest depth of a known model; false when any of it
  // is behind the camera.
  static bool Box(const Known& k, const Projection& view, float nearClip, platform::Rect& box, float& depth);

  int searchEvery_;
  uint64_t lastSearch_ = 0, lastFullSearch_ = 0;
  bool searched_ = false;
  uint64_t newestSeen_ = 0;  // instance id of the newest object looked at
  std::vector<Known> known_;
  std::vector<platform::Handle<platform::GameObject>> candidates_;  // objects with an enemy part
  std::vector<Known> rocks_;
  // Rocks as drawn in the current look.
  struct Cover {
    platform::Rect box;
    float depth;
  };
  std::vector<Cover> covers_;
};

// Whether an object is a shootable thing that is alive, and which kind.
bool Shootable(const platform::GameObject& object);
bool ShootableKind(const platform::GameObject& object, TargetKind& kind);

}  // namespace tarnfell::qa
