// The avatar character: outfits by key, the two colours in the renderers'
// own materials, the outline rebuilt for a changed model, the turn on
// unscaled time, and the figure's outfits against the default avatar filter.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "game/identity/outline.h"
#include "game/identity/player_avatar_character.h"
#include "game/scenes/common/identity_avatar_figure.h"
#include "platform/render/mesh_renderer.h"
#include "platform/resources/resources.h"
#include "platform/resources/scene_values.h"
#include "sdk/services_env.h"
#include "tests/common/engine_fixture.h"
#include "tests/identity/identity_fixture.h"

namespace {

using identity_test::IdentityFixture;
using tarnfell::identity::Outline;
using tarnfell::identity::OutlineShell;
using tarnfell::identity::PlayerAvatarCharacter;
using Avatar = Tarnfell::KeltoIntegration::KeltoDNACustomAvatar;

// Builds the avatar figure from the Identity scene's values and dresses it through SetupSkin, then
// inspects the result on the live objects: which outfits are active, what colours the renderers
// hold, and which outline shells hang under the model. Figure can be called more than once in a
// test, which the colour test uses to tell one figure's materials from another's. The last test
// compares the key lists and the figure's configuration with the filter file, so a key added in
// one place alone fails here.
class AvatarCharacterTest : public IdentityFixture {
 protected:
  PlayerAvatarCharacter& Figure() {
    PlayerAvatarCharacter* made = nullptr;
    engine->CreateObject("Figure", [&](platform::GameObject& o) {
      tarnfell::BuildAvatarFigure(o, values_);
      made = o.GetComponent<PlayerAvatarCharacter>();
    });
    return *made;
  }
  static Avatar Dressed(const std::string& mask, const std::string& hat) {
    Avatar a;
    if (!mask.empty()) a.mask = mask;
    if (!hat.empty()) a.hat = hat;
    a.primary_color = {0.9f, 0.6f, 0.4f, 1};
    a.secondary_color = {0.1f, 0.8f, 0.2f, 1};
    // The inherited field of the same name is not the shirt's.
    static_cast<KeltoEntities::DNA::KeltoDNADefaultAvatar&>(a).secondary_color = {1, 0, 1, 1};
    return a;
  }
  // The keys of the outfits shown.
  static std::set<std::string> Shown(const PlayerAvatarCharacter& c) {
    std::set<std::string> keys;
    // activeSelf reads the outfit's own flag, so the answer does not depend on whether a parent is
    // active.
    for (const auto& o : c.outfitsConfig)
      if (o.outfitObject->activeSelf()) keys.insert(o.stringKey);
    return keys;
  }

  platform::SceneValues values_ = platform::SceneValues::Load("Identity");
};

TEST_F(AvatarCharacterTest, EachDressingShowsOnlyThatAvatarsOutfits) {
  PlayerAvatarCharacter& c = Figure();
  EXPECT_TRUE(Shown(c).empty()) << "undressed, the figure wears nothing";
  const struct {
    const char* mask;
    const char* hat;
    std::set<std::string> shown;
  } steps[] = {
      {"bandana", "cap", {"bandana", "cap"}},
      {"", "", {}},
      {"gas_mask", "top_hat", {"gas_mask", "top_hat"}},
      {"skull", "", {"skull"}},
      {"", "cowboy", {"cowboy"}},
      {"Visor", "helmet", {"helmet"}},  // keys match exactly
      {"balaclava", "beanie", {"balaclava", "beanie"}},
  };
  // One figure goes through all the steps, so each step must also take off what the one before put
  // on: after bandana and cap, the empty avatar has to leave nothing shown.
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.mask) + "/" + s.hat);
    c.SetupSkin(Dressed(s.mask, s.hat));
    EXPECT_EQ(Shown(c), s.shown);
    // The expected name is empty when the key matched no outfit, so after "Visor" the bandana or
    // skull of an earlier step must not linger as the current mask.
    EXPECT_EQ(c.currentMask ? c.currentMask->name() : "", s.shown.count(s.mask) ? s.mask : "");
    EXPECT_EQ(c.currentHat ? c.currentHat->name() : "", s.shown.count(s.hat) ? s.hat : "");
  }
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "no outfit for the key \"Visor\""));
}

TEST_F(AvatarCharacterTest, ColoursGoIntoEachFiguresOwnMaterials) {
  PlayerAvatarCharacter& a = Figure();
  PlayerAvatarCharacter& b = Figure();
  // Taken before any dressing: afterwards the renderer returns its own material from
  // sharedMaterial(), and the original could no longer be reached through it.
  const platform::MaterialPtr shared = a.skinRenderer->sharedMaterial();
  const platform::Color before = shared->color;
  Avatar first = Dressed("", ""), second = Dressed("", "");
  second.primary_color = {0.2f, 0.1f, 0.05f, 1};
  second.secondary_color = {0.9f, 0.9f, 0.1f, 1};
  a.SetupSkin(first);
  b.SetupSkin(second);

  // Both figures are dressed before either is checked, so a material shared between them would
  // show the second avatar's colours on the first.
  EXPECT_EQ(a.skinRenderer->sharedMaterial()->color, first.primary_color);
  EXPECT_EQ(a.shirtRenderer->sharedMaterial()->color, first.secondary_color);
  EXPECT_EQ(b.skinRenderer->sharedMaterial()->color, second.primary_color);
  EXPECT_EQ(b.shirtRenderer->sharedMaterial()->color, second.secondary_color);
  EXPECT_EQ(shared->color, before) << "the recipe's material is untouched";
}

TEST_F(AvatarCharacterTest, EveryShownPartHasOneRimAndHiddenOnesShowNone) {
  PlayerAvatarCharacter& c = Figure();
  auto* outline = c.baseModelToRotate->GetComponent<Outline>();
  ASSERT_NE(outline, nullptr);
  // Counts the rims under every part, hidden ones included, and returns how many parts are shown,
  // so the calls below can compare the figure bare and dressed.
  const auto check = [&] {
    size_t shown = 0;
    for (auto* r : c.baseModelToRotate->GetComponentsInChildren<platform::MeshRenderer>(true)) {
      // Shells are mesh renderers too and turn up in this search. They are skipped as parts, but
      // must have no children, or a rebuild would have outlined the outlines.
      if (r->GetComponent<OutlineShell>()) {
        EXPECT_EQ(r->transform().childCount(), 0u) << "a shell has no shell";
        continue;
      }
      size_t rims = 0;
      // A shell replaced by a rebuild can stay among the children until its destruction is carried
      // out, so those already marked for it are left out of the count.
      for (auto* child : r->transform().children())
        rims += child->gameObject().GetComponent<OutlineShell>() && !child->gameObject().destroyRequested();
      EXPECT_EQ(rims, 1u) << r->gameObject().name();
      shown += r->gameObject().activeInHierarchy();
    }
    size_t rimsShown = 0;
    // Without the true argument the search covers active objects only, unlike the one above, which
    // is what makes this the number of visible rims.
    for (auto* s : c.baseModelToRotate->GetComponentsInChildren<OutlineShell>()) rimsShown += !s->gameObject().destroyRequested();
    EXPECT_EQ(rimsShown, shown);
    return shown;
  };
  const size_t bare = check();
  c.SetupSkin(Dressed("gas_mask", "top_hat"));
  EXPECT_GT(check(), bare);
  c.SetupSkin(Dressed("", ""));
  // Lets the requested destructions finish, since the last comparison counts every shell found
  // under the model, with no filter for marked ones.
  tests::Frames(*engine, 1);
  EXPECT_EQ(check(), bare);
  EXPECT_EQ(outline->shellCount(), c.baseModelToRotate->GetComponentsInChildren<OutlineShell>(true).size());
}

TEST_F(AvatarCharacterTest, TheModelTurnsFiftyDegreesASecondEvenWhenTheGameIsPaused) {
  PlayerAvatarCharacter& c = Figure();
  engine->SetTimeScale(0);
  // The starting angle is read after one frame, so whatever the first frame does to the rotation
  // is not counted as turning.
  tests::Frames(*engine, 1);
  const float start = c.baseModelToRotate->transform().localEulerAngles().y;
  tests::Frames(*engine, 25);  // half a second of unscaled time
  const platform::Vec3 turned = c.baseModelToRotate->transform().localEulerAngles();
  // 50 degrees a second for 0.5 s is 25. Wrapping keeps the difference right when the angle passes
  // 360: from 350 to 15 is -335 raw, but 25 wrapped.
  EXPECT_NEAR(platform::WrapAngle(turned.y - start), 25.0f, 0.05f);
  EXPECT_NEAR(turned.x, 0.0f, 1e-3f);
  EXPECT_NEAR(turned.z, 0.0f, 1e-3f);
  tests::Frames(*engine, 100);  // two more seconds: well past a half turn
  EXPECT_NEAR(platform::WrapAngle(c.baseModelToRotate->transform().localEulerAngles().y - start), 125.0f, 0.1f);
}

// Keys of one Map rule of a filter file, without the empty one.
std::set<std::string> FilterKeys(const nlohmann::json& filter, const std::string& id) {
  std::set<std::string> keys;
  // Each rule needs an "id", because operator[] on a const json does not allow for an absent key.
  // An id found in no rule gives an empty set, which fails the comparison with a non-empty key
  // list.
  for (const auto& rule : filter)
    if (rule["id"] == id)
      for (const auto& v : rule["values"])
        if (!v["key"].get<std::string>().empty()) keys.insert(v["key"].get<std::string>());
  return keys;
}

TEST_F(AvatarCharacterTest, TheFiguresOutfitsAreTheDefaultAvatarFiltersKeys) {
  const auto filter = nlohmann::json::parse(
      platform::Resources::LoadText(KeltoConsts::ServicesEnv::SmartContractAvatarsFilterName));
  const auto& masks = tarnfell::AvatarMaskKeys();
  const auto& hats = tarnfell::AvatarHatKeys();
  // Compared as sets, so the order of the keys in the code and in the file does not matter.
  EXPECT_EQ(std::set<std::string>(masks.begin(), masks.end()), FilterKeys(filter, "mask"));
  EXPECT_EQ(std::set<std::string>(hats.begin(), hats.end()), FilterKeys(filter, "hat"));
  // The literal keys pin the content itself: if the list and the filter changed together, the
  // comparison above would still pass and this one would fail.
  EXPECT_EQ(std::set<std::string>(masks.begin(), masks.end()),
            (std::set<std::string>{"bandana", "gas_mask", "skull", "visor", "balaclava"}));
  EXPECT_EQ(std::set<std::string>(hats.begin(), hats.end()),
            (std::set<std::string>{"cap", "helmet", "beanie", "top_hat", "cowboy"}));
  // And the figure carries an outfit object for each.
  PlayerAvatarCharacter& c = Figure();
  std::set<std::string> configured;
  for (const auto& o : c.outfitsConfig) {
    // An assertion that ends the test, so an entry with no object is reported here and not as a
    // difference in keys.
    ASSERT_TRUE(o.outfitObject);
    configured.insert(o.stringKey);
  }
  std::set<std::string> all(masks.begin(), masks.end());
  all.insert(hats.begin(), hats.end());
  EXPECT_EQ(configured, all);
}

}  // namespace
