// The inventory: the panel's states, paging, views, selection and its
// highlight, the preview copies (heights, layers, textures, pooling) and the
// tweens on unscaled time.

#include <gtest/gtest.h>

#include <set>

#include "game/flow/game_manager.h"
#include "game/progression/menu_ui.h"
#include "tests/common/engine_fixture.h"
#include "tests/identity/inventory_fixture.h"

namespace {

using namespace identity_test;

using InventoryTest = InventoryFixture;

// Serves both as the expected row and as the result of Read(), which leaves counter null; the test
// compares the counter's text directly.
struct PageState {
  int page;
  const char* counter;
  bool next, prev;
  int shown;  // buttons showing an asset; the rest are locked
};

PageState Read(InventoryTest& t) {
  PageState s{};
  s.page = t.ui().currentPage;
  s.next = t.ui().nextPageArrow->activeSelf();
  s.prev = t.ui().prevPageArrow->activeSelf();
  for (int i = 0; i < 4; ++i) {
    const bool item = t.button(i).itemArea->activeSelf();
    // Exactly one of the two areas may be active: a slot showing both or neither fails here,
    // whatever the caller goes on to check.
    EXPECT_NE(item, t.button(i).lockedArea->activeSelf()) << "slot " << i;
    s.shown += item;
  }
  return s;
}

TEST_F(InventoryTest, NineItemsMakeThreePagesWithTheCounterArrowsAndLockedSlots) {
  const auto items = GiveItems(9);
  ASSERT_EQ(ui().maxPages, 3);
  // Each step starts from the page the one before it left, so the rows cannot be reordered: the
  // page goes 0, 1, 2, stays at 2, then 1, 0, and stays at 0. The first row's delta of 0 checks
  // the starting page.
  const struct {
    int delta;
    PageState want;
  } steps[] = {
      {0, {0, "1 / 3", true, false, 4}},  {+1, {1, "2 / 3", true, true, 4}},
      {+1, {2, "3 / 3", false, true, 1}}, {+1, {2, "3 / 3", false, true, 1}},  // past the end: nothing
      {-1, {1, "2 / 3", true, true, 4}},  {-1, {0, "1 / 3", true, false, 4}},
      {-1, {0, "1 / 3", true, false, 4}},  // before the start: nothing
  };
  for (const auto& s : steps) {
    ui().CycleBetweenInventoryPages(s.delta);
    const PageState got = Read(*this);
    SCOPED_TRACE(std::string("after ") + std::to_string(s.delta) + " to page " + std::to_string(got.page));
    EXPECT_EQ(got.page, s.want.page);
    EXPECT_EQ(ui().paginationCounterText->text, s.want.counter);
    EXPECT_EQ(got.next, s.want.next);
    EXPECT_EQ(got.prev, s.want.prev);
    EXPECT_EQ(got.shown, s.want.shown);
  }
  // Page 3 shows the ninth item on the first button.
  ui().CycleBetweenInventoryPages(+2);
  // Page index 2 times 4 buttons plus slot 0 is item 8. The call above also shows that one step
  // may cross several pages.
  EXPECT_EQ(button(0).assignedItem, items[8]);
  // These three held items on the earlier pages and must have let go of them.
  for (int i = 1; i < 4; ++i) EXPECT_EQ(button(i).assignedItem, nullptr);
}

// Adding 3 before dividing by 4 gives the same numbers: 95 becomes 98 / 4 = 24, and 0 becomes 3 /
// 4 = 0, so an empty list has no page at all.
TEST_F(InventoryTest, PageCountsRoundUpByFour) {
  const struct {
    size_t count;
    int pages;
  } cases[] = {{0, 0}, {1, 1}, {4, 1}, {5, 2}, {8, 2}, {9, 3}, {95, 24}};
  for (const auto& c : cases) EXPECT_EQ(KeltoUIController::PageCount(c.count), c.pages) << c.count;
}

TEST_F(InventoryTest, AnEmptyAvatarViewLocksEveryButtonAndLeavesTheCounterAndArrows) {
  GiveItems(6);
  ui().OpenInventory();
  // Six items make two pages. Standing on the second one gives the counter and arrows values that
  // differ from the first page's, so a later rewrite would be noticed.
  ui().CycleBetweenInventoryPages(+1);
  const std::string counter = ui().paginationCounterText->text;
  const bool next = ui().nextPageArrow->activeSelf(), prev = ui().prevPageArrow->activeSelf();

  // The manager's avatar list was never filled, so this view has nothing to show.
  ui().ChangeViewType(true);
  EXPECT_EQ(ui().currentView, KeltoUIControllerViewType::Avatars);
  EXPECT_EQ(ui().maxPages, 0);
  EXPECT_EQ(Read(*this).shown, 0);
  EXPECT_EQ(ui().paginationCounterText->text, counter);
  EXPECT_EQ(ui().nextPageArrow->activeSelf(), next);
  EXPECT_EQ(ui().prevPageArrow->activeSelf(), prev);
  // All four slots had item previews when the inventory opened. Changing the view makes a slot
  // forget its camera, whereas closing the inventory does not.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PreviewOf(i), nullptr) << "slot " << i;

  // The same view again changes nothing; back to items starts at page 1.
  ui().ChangeViewType(true);
  ui().ChangeViewType(false);
  EXPECT_EQ(ui().currentPage, 0);
  // Page 1 was current before the views changed. Had it been kept, only two of the six items would
  // show.
  EXPECT_EQ(Read(*this).shown, 4);
}

TEST_F(InventoryTest, ALockedButtonEquipsNothingEvenAfterShowingAnAvatar) {
  manager()._userAvatars = {Avatar("bandana", "cap")};
  GiveItems(1);
  ui().OpenInventory();
  ui().ChangeViewType(true);
  // Without an avatar assigned first, the locking below would have nothing to clear and the test
  // would prove little.
  ASSERT_NE(button(0).assignedAvatar, nullptr);
  // One counter serves both events, so an equip of either kind is caught even if the static
  // pointers stayed null.
  int equips = 0;
  KeltoUIController::OnEquippedAvatar.Add(this, [&](const KeltoDNACustomAvatar&) { ++equips; });
  KeltoUIController::OnEquippedItem.Add(this, [&](const KeltoDNADefaultItem&) { ++equips; });

  // Locking has to drop the avatar the button was showing, because SelectCurrentItem is called
  // directly here and no disabled control stands in its way.
  button(0).LockButton();
  button(0).SelectCurrentItem();
  button(1).SelectCurrentItem();  // locked from the start
  EXPECT_EQ(KeltoUIController::equippedAvatar, nullptr);
  EXPECT_EQ(KeltoUIController::equippedItem, nullptr);
  EXPECT_EQ(equips, 0);
}

TEST_F(InventoryTest, SelectingAnItemEquipsItAndHighlightsOnlyItsButton) {
  const auto items = GiveItems(4);
  ui().OpenInventory();
  std::vector<const KeltoDNADefaultItem*> told;
  KeltoUIController::OnEquippedItem.Add(this, [&](const KeltoDNADefaultItem& i) { told.push_back(&i); });

  // A click on the button's own control selects.
  ASSERT_TRUE(button(2).GetComponent<platform::Button>()->Click());
  EXPECT_EQ(KeltoUIController::equippedItem, items[2]);
  // Compares addresses: the event must arrive once and carry the very item from the list, not an
  // equal copy.
  EXPECT_EQ(told, std::vector<const KeltoDNADefaultItem*>{items[2].get()});
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(button(i).backgroundImage->color, i == 2 ? ui().selectedButtonColor : platform::Color::White()) << i;

  // Another page shows other items: none of them is highlighted, and coming
  // back highlights the equipped one again.
  GiveItems(8);
  // GiveItems made new objects, so the item equipped above is no longer in the list. This copy
  // holds the new ones for the comparison by pointer at the end.
  const auto again = manager()._userItems;
  button(1).SelectCurrentItem();
  ui().CycleBetweenInventoryPages(+1);
  // Slot 1 now holds item 5 while item 1 is equipped, so the highlight has to follow the asset and
  // not the slot.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(button(i).backgroundImage->color, platform::Color::White()) << i;
  ui().CycleBetweenInventoryPages(-1);
  EXPECT_EQ(button(1).backgroundImage->color, ui().selectedButtonColor);
  // Equipping an avatar leaves the item highlight alone.
  manager()._userAvatars = {Avatar("", "")};
  KeltoUIController::EquipAvatar(manager()._userAvatars[0]);
  EXPECT_EQ(button(1).backgroundImage->color, ui().selectedButtonColor);
  // Item and avatar are equipped side by side; choosing one does not clear the other.
  EXPECT_EQ(KeltoUIController::equippedItem, again[1]);
}

TEST_F(InventoryTest, EachButtonKeepsThePreviewHeightItTookFirst) {
  GiveItems(4);
  // The items are already assigned at this point; only the preview waits until the inventory
  // opens.
  EXPECT_EQ(PreviewOf(0), nullptr) << "a closed inventory takes no preview";
  ui().OpenInventory();  // fills the buttons in slot order
  for (int i = 0; i < 4; ++i) {
    // Gives 60, 110, 160 and 210: each button takes the next height, 50 further on, the first time
    // it needs a preview.
    EXPECT_EQ(button(i).buttonYRenderPosition, 60.0f + 50.0f * static_cast<float>(i)) << i;
    EXPECT_EQ(PreviewOf(i)->transform().localPosition(), platform::Vec3(0, button(i).buttonYRenderPosition, 0));
  }
  GiveItems(6);
  ui().CycleBetweenInventoryPages(+1);
  // Slot 1 now shows item 5, a different asset, yet keeps its 110. Taking a fresh height on every
  // refill would have moved it to 260 or beyond.
  EXPECT_EQ(button(1).buttonYRenderPosition, 110.0f);
  EXPECT_EQ(PreviewOf(1)->transform().localPosition().y, 110.0f);
  // A fifth button would come next.
  EXPECT_EQ(KeltoInventorySelectionButton::lastY + KeltoInventorySelectionButton::previewSpacing, 260.0f);
}

TEST_F(InventoryTest, EveryPreviewHasItsOwnTextureCameraAndLayer) {
  GiveItems(4);
  ui().OpenInventory();
  // Sets of addresses: four entries at the end prove that no two buttons share a texture or a
  // copy.
  std::set<const platform::RenderTexture*> textures;
  std::set<const platform::GameObject*> copies;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    KeltoInventorySelectionButton& b = button(i);
    ASSERT_NE(b.texture, nullptr);
    EXPECT_EQ(b.texture->width(), 500);
    EXPECT_EQ(b.texture->height(), 500);
    textures.insert(b.texture.get());
    // Image and camera must hold the same texture: the camera draws into it and the slot displays
    // it, so a mismatch would leave the slot without its picture.
    EXPECT_EQ(b.renderImage->texture, b.texture);
    platform::GameObject* copy = PreviewOf(i);
    ASSERT_NE(copy, nullptr);
    copies.insert(copy);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->transform().parent(), ui().keltoSkinUITemplate->transform().parent());
    const auto* camera = copy->GetComponent<platform::Camera>();
    EXPECT_EQ(camera->targetTexture, b.texture);
    // The mask has a single bit: layer 8 gives 256, layer 11 gives 2048.
    EXPECT_EQ(camera->cullingMask, 1u << b.previewLayer);
    // Everything the camera could draw of the copy is on the button's layer,
    // and no other button's copy is.
    for (auto* r : copy->GetComponentsInChildren<platform::MeshRenderer>(true))
      EXPECT_EQ(r->gameObject().layer(), b.previewLayer) << r->gameObject().name();
  }
  EXPECT_EQ(textures.size(), 4u);
  EXPECT_EQ(copies.size(), 4u);
}

TEST_F(InventoryTest, ClosingGivesThePreviewsBackAndOpeningTakesThemAgain) {
  GiveItems(3);
  ui().OpenInventory();
  // The plain pointer stays usable across the close because the copy is switched off and kept for
  // reuse, not destroyed.
  platform::GameObject* before = PreviewOf(0);
  ASSERT_NE(before, nullptr);
  ui().CloseInventory();
  EXPECT_FALSE(ui().inventoryCanvas->gameObject().activeSelf());
  EXPECT_EQ(ui().duller->color, platform::Color(0, 0, 0, 0));
  // The buttons sit inside the inventory: they were disabled and gave
  // their copies back, but remember their cameras.
  EXPECT_FALSE(before->activeSelf());
  EXPECT_EQ(PreviewOf(0), before);

  ui().OpenInventory();
  // The slot is not required to get the same copy back, so the checks below look at its state and
  // its texture, not at its address.
  ASSERT_NE(PreviewOf(0), nullptr);
  EXPECT_TRUE(PreviewOf(0)->activeSelf());
  // A reused copy may have drawn for another slot before, so its camera has to be pointed at this
  // button's texture again.
  EXPECT_EQ(PreviewOf(0)->GetComponent<platform::Camera>()->targetTexture, button(0).texture);
  EXPECT_FALSE(PreviewOf(3)) << "the fourth slot stays locked";
}

TEST_F(InventoryTest, ThePanelGoesFromLoginToLoadingToTheBag) {
  EXPECT_TRUE(ui().loginBttn->activeSelf());
  EXPECT_FALSE(ui().loadingBttn->activeSelf());
  EXPECT_FALSE(ui().inventoryBttn->activeSelf());
  manager().StartLogin();
  EXPECT_FALSE(ui().loginBttn->activeSelf());
  EXPECT_TRUE(ui().loadingBttn->activeSelf());

  engine->SetTimeScale(0);  // the menu may be paused: the pop runs anyway
  // Read before the items arrive, because their arrival starts the pop and changes the scale.
  const platform::Vec3 scale = ui().inventoryBttn->transform().localScale();
  GiveItems(2);
  // The arrival of the list is what ends the loading state; no login result is given in this test.
  EXPECT_FALSE(ui().loginCanvas->gameObject().activeSelf());
  EXPECT_TRUE(ui().inventoryBttn->activeSelf());
  EXPECT_EQ(ui().maxPages, 1);
  tests::Frames(*engine, 1);
  // One frame in, the bag is still smaller than its resting size; it must then end on exactly the
  // scale it had.
  EXPECT_LT(ui().inventoryBttn->transform().localScale().x, scale.x);
  tests::Frames(*engine, 40);  // 0.8 s
  EXPECT_EQ(ui().inventoryBttn->transform().localScale(), scale);
}

TEST_F(InventoryTest, TheLoginButtonWigglesUntilTheUserIsLoggedIn) {
  engine->SetTimeScale(0);
  platform::GameObject& login = *ui().loginBttn;
  // Wrapped before taking the size, so a tilt just below zero counts as a small angle and not as
  // one near 360.
  auto angleZ = [&] { return std::abs(platform::WrapAngle(login.transform().localEulerAngles().z)); };
  float most = 0;
  // That is 220 frames of 0.02 s, or 4.4 s. The largest angle is kept because a single sample
  // could fall where the button passes through upright.
  for (int f = 0; f < 4 * 50 + 20; ++f) {  // just past the first 4 s
    engine->Step(tests::kFrame);
    most = std::max(most, angleZ());
  }
  EXPECT_GT(most, 1.0f);
  tests::Frames(*engine, 50);
  EXPECT_NEAR(angleZ(), 0.0f, 0.01f) << "each wiggle goes there and back";

  manager().OnUserLoggedIn(KeltoEntities::KeltoUser("Dev", "", "", "04ab"));
  // Logging in does not cut a wiggle short; the check comes when the next one is due, so the test
  // waits 5 s, longer than the 4 s between them.
  tests::Frames(*engine, 5 * 50);  // the next wiggle ends them all
  EXPECT_EQ(platform::Tweens::Count(login), 0);
  most = 0;
  // Another 5 s with the maximum cleared: a wiggle that had survived would come round within this
  // time.
  for (int f = 0; f < 5 * 50; ++f) {
    engine->Step(tests::kFrame);
    most = std::max(most, angleZ());
  }
  EXPECT_LT(most, 0.01f);
}

TEST_F(InventoryTest, OpeningDimsAndPopsThePanelOnUnscaledTime) {
  GiveItems(9);
  ui().CycleBetweenInventoryPages(+2);
  // Hidden by hand so that the opening itself has to bring the counter back.
  ui().paginationCounterText->gameObject().SetActive(false);
  // With the time scale at zero, a tween on game time would stand still and the dimmer's alpha
  // would remain 0.
  engine->SetTimeScale(0);
  ui().OpenInventory();
  EXPECT_TRUE(ui().inventoryCanvas->gameObject().activeSelf());
  EXPECT_TRUE(ui().paginationCounterText->gameObject().activeSelf());
  EXPECT_EQ(ui().paginationCounterText->text, "3 / 3");
  EXPECT_FALSE(ui().nextPageArrow->activeSelf()) << "reopened on the last page";
  // Opening keeps the page chosen while the inventory was closed: item 8 is the first of page
  // index 2.
  EXPECT_EQ(button(0).assignedItem, manager()._userItems[8]);
  tests::Frames(*engine, 15);  // 0.3 s
  EXPECT_NEAR(ui().duller->color.a, 0.8f, 1e-4f);
  // Only the alpha may move; the dimmer stays black.
  EXPECT_EQ(ui().duller->color.r, 0.0f);
  EXPECT_NEAR(ui().inventoryPanelObject->transform().localScale().x, 0.5f, 1e-4f);
}

TEST_F(InventoryTest, ThePanelHidesWhenALevelStartsAndShowsWhenTheMenuOpens) {
  GiveItems(2);
  ui().OpenInventory();
  ASSERT_TRUE(ui().keltoUI->activeSelf());
  // The event is static, so raising it stands in for a level start without loading a scene.
  tarnfell::GameManager::OnStartGame.Raise();
  EXPECT_FALSE(ui().keltoUI->activeSelf());
  EXPECT_FALSE(ui().inventoryCanvas->gameObject().activeSelf()) << "the inventory closes with it";
  // The pointer is still set because a closed slot remembers its camera; only the copy's active
  // state tells that it was given back.
  EXPECT_FALSE(PreviewOf(0)->activeSelf()) << "and its previews are given back";
  tarnfell::MenuUI::OnMenuOpened.Raise();  // back on the menu
  EXPECT_TRUE(ui().keltoUI->activeSelf());
  ui().ToggleKeltoUIVisibility(false);
  EXPECT_FALSE(ui().keltoUI->activeSelf());
}

// Case is ignored but spaces are not trimmed: "fIrE" is Fire, while " fire" matches nothing and
// falls back to Air, as unknown and empty texts do.
TEST_F(InventoryTest, ElementTextMapsToTheGamesElementsAndDefaultsToAir) {
  const struct {
    const char* text;
    KeltoElementEnum want;
  } cases[] = {{"air", KeltoElementEnum::Air},     {"Water", KeltoElementEnum::Water},
               {"FIRE", KeltoElementEnum::Fire},   {"fIrE", KeltoElementEnum::Fire},
               {"earth", KeltoElementEnum::Earth}, {"", KeltoElementEnum::Air},
               {"lava", KeltoElementEnum::Air},    {" fire", KeltoElementEnum::Air}};
  for (const auto& c : cases) EXPECT_EQ(KeltoUIController::ElementStringToUIEnum(c.text), c.want) << c.text;
}

}  // namespace
