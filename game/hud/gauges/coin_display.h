#pragma once
// The coin counter: "$ " and the total. It shows the stored total when
// created, follows the level flow's OnSetCoin while enabled, and is told
// directly (through `instance`) after a purchase.

#include "platform/engine/engine.h"

namespace platform {
class Text;
}

namespace tarnfell {

class CoinDisplay : public platform::Component {
 public:
  platform::Handle<platform::Text> text;  // the label on the same object, taken on creation

  static inline platform::Handle<CoinDisplay> instance;

  void SetText(int coin);

  static void ResetStaticsForTests() { instance.Reset(); }

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tarnfell
