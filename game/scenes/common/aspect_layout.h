#pragma once
// Puts a UI object in one of two places, by the shape of the screen: a
// portrait layout, and a landscape one for screens wider than they are tall.
// The game is laid out for a phone held upright; on a wide screen the same
// pieces move to the sides of the map instead of stacking under it.

#include "platform/engine/engine.h"
#include "platform/ui/rect.h"

namespace tarnfell {

class AspectLayout : public platform::Component {
 public:
  platform::RectLayout portrait;
  platform::RectLayout landscape;
  // The object's scale in each (a wide screen has less height to share).
  float portraitScale = 1;
  float landscapeScale = 1;

  // Sets the object's layout for a screen of this size now.
  void Apply(int width, int height);

 private:
  void Awake() override;
  void Update() override;
  int shape_ = 0;  // 0 none yet, 1 wide, 2 tall
};

// Adds an AspectLayout with these two layouts and applies it.
AspectLayout& Responsive(platform::GameObject& o, const platform::RectLayout& portrait,
                         const platform::RectLayout& landscape, float landscapeScale = 1);

}  // namespace tarnfell
