#pragma once
// Once every level of the map is won, Play has nothing left to start: it
// reads "ALL CLEAR" and cannot be pressed, and a banner says so.

#include "platform/engine/engine.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace tarnfell {

class MapComplete : public platform::Component {
 public:
  platform::Handle<platform::Button> play;
  platform::Handle<platform::Text> playLabel;
  platform::Handle<platform::GameObject> banner;  // inactive until then
  int clearFontSize = 0;  // the label's size for "ALL CLEAR" (0: as it is)

 private:
  void Start() override;
};

}  // namespace tarnfell
