#pragma once
// Why a control cannot be used, said when the player taps it anyway: one
// line on the screen for a moment ("Win level 5 first", "Not enough coins").
//
// TapHint is the line: Show puts a text up and hides it `showTime` seconds
// (unscaled) after the last Show. RefusedTapHint sits on a control and, for
// each tap the UI input refuses, asks its `message` for the reason and shows
// it on `hint`.

#include <functional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/resources/tuning_table.h"

namespace platform {
class Selectable;
class Text;
}  // namespace platform

namespace tarnfell {

// The line's scene-set fields.
struct TapHintFields {
  float showTime = 1.5f;

  static const platform::TuningTable<TapHintFields>& Tuning() {
    static const platform::TuningTable<TapHintFields> table("TapHint",
                                                            {{"showTime", &TapHintFields::showTime, {{0, 600}}}});
    return table;
  }
};

class TapHint : public platform::Component, public TapHintFields {
 public:
  platform::Handle<platform::GameObject> line;  // hidden until a Show
  platform::Handle<platform::Text> text;        // on or under `line`

  void Show(const std::string& message);
  void Hide();
};

class RefusedTapHint : public platform::Component {
 public:
  platform::Handle<platform::Selectable> control;  // the control on this object when unset
  platform::Handle<TapHint> hint;  // the scene's TapHint when unset
  std::function<std::string()> message;  // empty text: nothing to say

 private:
  void OnEnable() override;
  void OnDisable() override;
  void Refused();
};

// The reason an upgrade button of these prices, at stored level `level` and
// price `price`, cannot be bought with `coins`.
std::string UpgradeRefusal(int level, int levels, int price, int coins);

}  // namespace tarnfell
