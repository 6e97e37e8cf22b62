#pragma once
// The coin counter: `prefix` ("$ ", or nothing beside a coin icon) and the
// total. It shows the stored total when
// created, and follows the level flow's OnSetCoin and every upgrade purchase
// (UpgradeButton::OnPurchase) while enabled.

#include <string>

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
  // Shows the total shown so far with another prefix.
  void SetPrefix(std::string p);
  const std::string& prefix() const { return prefix_; }

  static void ResetStaticsForTests() { instance.Reset(); }

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  std::string prefix_ = "$ ";
  int shown_ = 0;
};

}  // namespace tarnfell
