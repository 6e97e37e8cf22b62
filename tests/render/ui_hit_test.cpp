// Which graphic a pointer hits: the top-most one drawn that takes hits, as
// the drawing order of CollectUi has it, through canvas sort order, sibling
// order, canvas groups and nested canvases.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_tree.h"

namespace {

using namespace platform;

const Vec2 kScreen{800, 600};

// The answer worked out from the drawn list: the last screen item under the
// point that takes hits (world canvases are left out of this fixture).
const Graphic* DrawnTopHit(const Engine& engine, const Vec2& point) {
  const UiTree tree = CollectUi(engine, kScreen);
  for (auto it = tree.screen.rbegin(); it != tree.screen.rend(); ++it)
    if (it->graphic->raycastTarget && it->blocksRaycasts && it->rect.Contains(it->turn.Undo(point)))
      return it->graphic;
  return nullptr;
}

class UiHitTest : public ::testing::Test {
 protected:
  UiHitTest() {
    // "Back" (sort 0) and "Front" (sort 5) overlap; Front is created first so
    // that creation order and sort order disagree.
    auto& front = engine.CreateObject("Front");
    front.AddComponent<Canvas>().sortingOrder = 5;
    auto& back = engine.CreateObject("Back");
    back.AddComponent<Canvas>();

    Make("Base", back, {200, 300}, {300, 300});
    Make("OverBase", back, {250, 300}, {100, 100});          // later sibling: on top of Base
    Make("Glass", back, {250, 300}, {60, 60}).GetComponent<Image>()->raycastTarget = false;
    auto& hidden = Make("Hidden", back, {150, 200}, {60, 60});
    hidden.SetActive(false);

    // A group that lets hits through, with a child that shields itself.
    auto& veil = Make("Veil", back, {600, 300}, {300, 300});
    veil.AddComponent<CanvasGroup>().blocksRaycasts = false;
    Make("VeilChild", veil, {0, 0}, {60, 60}, true);
    auto& shield = Make("Shield", veil, {100, 0}, {60, 60}, true);
    auto& g = shield.AddComponent<CanvasGroup>();
    g.ignoreParentGroups = true;
    Make("ShieldChild", shield, {0, 60}, {40, 40}, true);  // under the shield, so it blocks

    // A disabled nested canvas stays part of its parent's walk and ends the
    // groups above it; an enabled one is a root of its own.
    auto& off = Make("OffCanvas", veil, {-100, 0}, {60, 60}, true);
    off.AddComponent<Canvas>().SetEnabled(false);

    Make("FrontPatch", front, {200, 300}, {40, 40});  // over Base and OverBase
    auto& nested = Make("Nested", front, {400, 300}, {800, 600});
    nested.AddComponent<Canvas>().sortingOrder = -3;  // below Back
    nested.GetComponent<Image>()->raycastTarget = false;
    Make("InNested", nested, {400, 500}, {100, 60});
    Make("OnlyNested", nested, {400, 560}, {40, 20});
    Make("UnderNested", back, {400, 500}, {100, 60});
  }

  // An object with an image, centred at `centre` in its parent (from the
  // parent's centre when `relative`, else from the screen's bottom-left).
  GameObject& Make(const std::string& name, GameObject& parent, Vec2 centre, Vec2 size, bool relative = false) {
    auto& o = engine.CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    const Vec2 anchor = relative ? Vec2{0.5f, 0.5f} : Vec2{0, 0};
    o.AddComponent<RectTransform>().layout = {anchor, anchor, {0.5f, 0.5f}, centre, size};
    o.AddComponent<Image>();
    return o;
  }

  std::string HitName(const Vec2& p) const {
    const Graphic* g = HitTestUi(engine, p, kScreen).graphic;
    return g ? g->gameObject().name() : "";
  }

  Engine engine;
};

TEST_F(UiHitTest, TopMostGraphicThatTakesHitsWins) {
  struct Case {
    const char* what;
    Vec2 point;
    const char* hit;
  } cases[] = {
      {"later sibling above earlier", {280, 330}, "OverBase"},
      {"higher sorting order above lower", {200, 300}, "FrontPatch"},
      {"graphic without raycast target lets hits through", {260, 300}, "OverBase"},
      {"inactive object is not hit", {150, 200}, "Base"},
      {"group that does not block lets hits through", {600, 300}, ""},
      {"group ignoring its parents blocks again", {700, 300}, "Shield"},
      {"child of such a group blocks", {700, 360}, "ShieldChild"},
      {"disabled canvas ends the groups above it", {500, 300}, "OffCanvas"},
      {"enabled nested canvas sorts by its own order", {400, 500}, "UnderNested"},
      {"nested canvas under nothing else", {400, 565}, "OnlyNested"},
      {"nothing there", {790, 590}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.hit, HitName(c.point)) << c.what;
}

TEST_F(UiHitTest, AgreesWithTheDrawnListEverywhere) {
  for (float x = 5; x < kScreen.x; x += 10)
    for (float y = 5; y < kScreen.y; y += 10) {
      const Vec2 p{x, y};
      ASSERT_EQ(DrawnTopHit(engine, p), HitTestUi(engine, p, kScreen).graphic) << x << ", " << y;
    }
}

}  // namespace

// Canvases turned off and on, deactivated, destroyed or made by another
// engine during play: ties in sorting order still go by the scene's order,
// not by when a canvas last came on.
TEST(UiHitCanvases, FollowTheSceneAsCanvasesComeAndGo) {
  Engine engine;
  auto make = [&](const char* name) -> Canvas& {
    auto& o = engine.CreateObject(name);
    auto& canvas = o.AddComponent<Canvas>();
    o.AddComponent<RectTransform>().layout = {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50}};
    o.AddComponent<Image>();
    return canvas;
  };
  Canvas& first = make("First");
  Canvas& second = make("Second");
  const auto hit = [&] {
    const Graphic* g = HitTestUi(engine, {100, 100}, kScreen).graphic;
    return g ? g->gameObject().name() : std::string();
  };
  EXPECT_EQ("Second", hit()) << "the later of equal canvases is on top";

  first.SetEnabled(false);
  first.SetEnabled(true);
  EXPECT_EQ("Second", hit()) << "turning the lower one off and on keeps it below";

  second.gameObject().SetActive(false);
  EXPECT_EQ("First", hit()) << "a canvas on an inactive object is not hit";
  second.gameObject().SetActive(true);
  EXPECT_EQ("Second", hit());

  first.sortingOrder = 1;
  EXPECT_EQ("First", hit()) << "sorting order still comes first";
  first.sortingOrder = 0;

  {
    Engine other;
    auto& o = other.CreateObject("Other");
    o.AddComponent<Canvas>().sortingOrder = 9;
    o.AddComponent<RectTransform>().layout = {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50}};
    o.AddComponent<Image>();
    EXPECT_EQ("Second", hit()) << "another engine's canvas is not this one's";
  }

  engine.Destroy(second.gameObject());
  EXPECT_EQ("First", hit()) << "a destroyed canvas is not hit";
  engine.Destroy(first);
  EXPECT_EQ("", hit()) << "nor is a destroyed canvas component";
}
