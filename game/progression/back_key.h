#pragma once
// The back key (Escape on a desktop) steps back through the screens: it
// closes the topmost open layer by its own close button, so that closing
// does all a tap would; with none open it presses `otherwise` (in play, the
// pause button) when that can be pressed. It never quits the game.

#include <vector>

#include "platform/engine/engine.h"

namespace platform {
class Button;
}

namespace tarnfell {

class BackKey : public platform::Component {
 public:
  struct Layer {
    platform::Handle<platform::GameObject> shown;  // open while active
    platform::Handle<platform::Button> close;      // hides it; when unset, the layer is hidden directly
  };
  std::vector<Layer> layers;  // topmost first
  platform::Handle<platform::Button> otherwise;

  // What one press does (Update calls it when the key went down).
  void Back();

 private:
  void Update() override;
};

}  // namespace tarnfell
