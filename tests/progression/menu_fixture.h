#pragma once
// The level flow fixture, with the menu's statics put back as well, and a
// way to set the stored level number before a scene is built.

#include "game/hud/gauges/coin_display.h"
#include "game/progression/menu_ui.h"
#include "platform/settings/settings.h"
#include "tests/flow/flow_fixture.h"

namespace tests {

class MenuFixture : public FlowFixture {
 protected:
  MenuFixture() { Reset(); }
  ~MenuFixture() override { Reset(); }
  static void Reset() {
    tarnfell::MenuUI::ResetStaticsForTests();
    tarnfell::CoinDisplay::ResetStaticsForTests();
  }
  static void SetLevel(int level) { platform::Settings().SetInt("", level); }
};

}  // namespace tests
