// The identity lines of the event log, from a real login and the inventory:
// login, the two lists, and what the player equips with its token id.

#include <gtest/gtest.h>

#include <sstream>

#include "game/identity/kelto_inventory_selection_button.h"
#include "game/identity/kelto_ui_controller.h"
#include "game/qa/trace.h"
#include "tests/identity/identity_stack.h"
#include "tests/identity/inventory_fixture.h"

namespace {

using identity_test::StackFixture;

// Records the event log of one session into a string and checks it line by line. A remembered
// login and the inventory produce the events, and Lines picks out those of one kind once the log
// is detached. Each line must be a JSON object of its own, since parsing throws on anything else.
class TraceIdentityTest : public StackFixture {
 protected:
  TraceIdentityTest() { identity_test::ResetInventoryStatics(); }
  ~TraceIdentityTest() override {
    // The engine goes first, so no inventory object is alive when the statics are reset.
    engine.reset();
    identity_test::ResetInventoryStatics();
  }
  std::vector<nlohmann::json> Lines(const std::string& event) const {
    std::vector<nlohmann::json> out;
    std::istringstream in(text.str());
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      if (j["event"] == event) out.push_back(std::move(j));
    }
    return out;
  }
  std::ostringstream text;
};

TEST_F(TraceIdentityTest, LoginListsAndEquipsAreLogged) {
  RememberLogin("dev");
  tarnfell::qa::TraceLog log(*engine, text);
  // The log is attached before the inventory is built and frames are pumped, so the login and both
  // lists are still to come.
  log.Attach();
  const auto inv = identity_test::BuildTestInventory(*engine);
  // The buttons need a filled list, so the test waits until all ten items have arrived.
  ASSERT_TRUE(Pump([&] { return inv.manager->_userItems.size() == 10; }));
  inv.controller->OpenInventory();
  inv.buttons[0]->SelectCurrentItem();  // the first item, a Fire one
  // After this switch the same buttons stand for avatars, so button 2 equips an avatar and logs no
  // second item.
  inv.controller->ChangeViewType(true);
  inv.buttons[2]->SelectCurrentItem();  // the third avatar
  log.Detach();

  const auto& dev = stack().Player("dev");
  ASSERT_EQ(Lines("login").size(), 1u);
  EXPECT_EQ(Lines("login")[0]["name"], "Dev Player");
  ASSERT_EQ(Lines("avatars").size(), 1u);
  EXPECT_EQ(Lines("avatars")[0]["count"], 5);
  ASSERT_EQ(Lines("items").size(), 1u);
  EXPECT_EQ(Lines("items")[0]["count"], 10);
  ASSERT_EQ(Lines("equip_item").size(), 1u);
  EXPECT_EQ(Lines("equip_item")[0]["token_id"], dev["items"][0]["tokenId"]);
  EXPECT_EQ(Lines("equip_item")[0]["element"], "Fire");
  ASSERT_EQ(Lines("equip_avatar").size(), 1u);
  EXPECT_EQ(Lines("equip_avatar")[0]["token_id"], dev["avatars"][2]["tokenId"]);
}

}  // namespace
