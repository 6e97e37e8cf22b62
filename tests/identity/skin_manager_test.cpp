// The gun's skin: the item's element picks the one variant shown, the
// variant's colour sets take the item's two colours, and copies of a model
// keep their own colours.

#include <gtest/gtest.h>

#include "game/identity/skin_manager.h"
#include "game/progression/gun_set_color.h"
#include "platform/render/mesh_renderer.h"
#include "tests/identity/identity_fixture.h"

namespace {

using identity_test::IdentityFixture;
using tarnfell::GunSetColor;
using tarnfell::identity::ElementName;
using tarnfell::identity::KeltoElementEnum;
using tarnfell::identity::SkinManager;
using Item = KeltoEntities::DNA::KeltoDNADefaultItem;

// A gun of one shared body material, with a variant per element in
// `elements`: each variant has a body part (primary slot 0) and a trim part
// (secondary slot 0) and a colour set over both.
platform::Prefab Gun(std::vector<KeltoElementEnum> elements, platform::MaterialPtr shared) {
  // The prefab keeps this builder and runs it for each copy, so two guns have objects of their own
  // but point to the same `shared` material. Both captures are by value because the prefab
  // outlives the arguments of this call.
  return platform::Prefab("Gun", [elements, shared](platform::GameObject& root) {
    auto& skin = root.AddComponent<SkinManager>();
    for (KeltoElementEnum e : elements) {
      // The object bears the element's name, which is how Active and PartColor tell the variants
      // apart.
      platform::GameObject& variant = root.engine().CreateObject(std::string(ElementName(e)));
      variant.transform().SetParent(&root.transform(), false);
      // All variants start hidden, so one that is active later was shown by UpdateSkin.
      variant.SetActive(false);
      auto& tint = variant.AddComponent<GunSetColor>();
      for (const char* part : {"Body", "Trim"}) {
        platform::GameObject& o = root.engine().CreateObject(part);
        o.transform().SetParent(&variant.transform(), false);
        auto& r = o.AddComponent<platform::MeshRenderer>();
        r.mesh = platform::Meshes::Box();
        // Both parts of every variant begin with the same material. A colour written into it
        // directly would show on all of them at once.
        r.SetSharedMaterial(shared);
        (std::string(part) == "Body" ? tint.primaryMaterial : tint.secundaryMaterial).push_back({r, {0}});
      }
      // The list keeps the order of `elements`, which decides what counts as the first variant
      // when the wanted one is missing.
      skin.reactiveObjectSkins.push_back({e, variant});
    }
  });
}

// The default colours, red and blue, serve the tests that look only at which variant is shown.
Item ItemOf(const std::string& element, platform::Color primary = {1, 0, 0, 1},
            platform::Color secondary = {0, 0, 1, 1}) {
  Item item;
  item.classical_element = element;
  item.primary_color = primary;
  item.secondary_color = secondary;
  return item;
}

// Builds guns from the prefab above and reads them back by variant and part name. By default a gun
// has all four elements, with Air first.
class SkinTest : public IdentityFixture {
 protected:
  SkinManager& Make(std::vector<KeltoElementEnum> elements = {KeltoElementEnum::Air, KeltoElementEnum::Water,
                                                              KeltoElementEnum::Fire, KeltoElementEnum::Earth}) {
    return *engine->Instantiate(Gun(std::move(elements), shared)).GetComponent<SkinManager>();
  }
  static std::vector<std::string> Active(const SkinManager& s) {
    std::vector<std::string> names;
    for (const auto& c : s.reactiveObjectSkins)
      if (c.skinObject->activeSelf()) names.push_back(c.skinObject->name());
    return names;
  }
  // Walks from the variant with this name to its child part and reads the first material's colour.
  // A name that matches nothing gives a default colour and no error, so the names must be spelled
  // exactly.
  static platform::Color PartColor(const SkinManager& s, const std::string& variant, const std::string& part) {
    for (const auto& c : s.reactiveObjectSkins)
      if (c.skinObject->name() == variant)
        for (auto* t : c.skinObject->transform().children())
          if (t->gameObject().name() == part) return t->gameObject().GetComponent<platform::MeshRenderer>()->sharedMaterial()->color;
    return {};
  }

  // A mid grey that none of the items here use, so a part that was never tinted is easy to tell
  // from one that was.
  platform::MaterialPtr shared = platform::MakeMaterial({0.5f, 0.5f, 0.5f, 1});
};

TEST_F(SkinTest, TheItemsElementShowsOneVariantAndHidesTheLast) {
  SkinManager& skin = Make();
  // One gun goes through all the steps, so each step must also hide what the one before it showed.
  // "FIRE" followed by "fIrE" keeps the same variant visible. Both an empty and an unknown element
  // give Air.
  const struct {
    const char* element;
    const char* shown;
  } steps[] = {{"Fire", "Fire"},   {"water", "Water"}, {"FIRE", "Fire"},    {"fIrE", "Fire"}, {"Earth", "Earth"},
               {"", "Air"},        {"lava", "Air"},    {"earth", "Earth"},  {"AIR", "Air"}};
  for (const auto& s : steps) {
    skin.UpdateSkin(ItemOf(s.element));
    EXPECT_EQ(Active(skin), std::vector<std::string>{s.shown}) << s.element;
    EXPECT_EQ(skin.currentActiveObject->name(), s.shown);
  }
  Item none;  // no element decoded at all
  skin.UpdateSkin(none);
  EXPECT_EQ(Active(skin), std::vector<std::string>{"Air"});
}

TEST_F(SkinTest, TheVariantTakesTheItemsColoursIntoItsOwnMaterials) {
  SkinManager& a = Make();
  SkinManager& b = Make();
  // Both guns are dressed before either is read. If the colours went into the shared material, the
  // first gun would now show the second one's blue.
  a.UpdateSkin(ItemOf("Fire", {1, 0.3f, 0, 1}, {0.3f, 0, 0, 1}));
  b.UpdateSkin(ItemOf("Fire", {0, 0.5f, 1, 1}, {0, 0.1f, 0.3f, 1}));

  EXPECT_EQ(PartColor(a, "Fire", "Body"), platform::Color(1, 0.3f, 0, 1));
  EXPECT_EQ(PartColor(a, "Fire", "Trim"), platform::Color(0.3f, 0, 0, 1));
  EXPECT_EQ(PartColor(b, "Fire", "Body"), platform::Color(0, 0.5f, 1, 1));
  EXPECT_EQ(PartColor(b, "Fire", "Trim"), platform::Color(0, 0.1f, 0.3f, 1));
  EXPECT_EQ(shared->color, platform::Color(0.5f, 0.5f, 0.5f, 1)) << "the model's material is untouched";
  EXPECT_EQ(PartColor(a, "Water", "Body"), shared->color) << "hidden variants keep their look";
}

TEST_F(SkinTest, OverrideRenderersTakeTheColoursAtTheirMaterialSlots) {
  SkinManager& skin = Make();
  platform::GameObject& extra = engine->CreateObject("Extra");
  auto& r = extra.AddComponent<platform::MeshRenderer>();
  // All three slots hold the same material, so slot 0 keeps its grey only if the tinted slots get
  // materials of their own.
  r.SetSharedMaterials({shared, shared, shared});
  skin.meshMaterialToOverride = r;
  // The ids are indexes into the renderer's material list. The primary colour goes to slot 2 and
  // the secondary to slot 1, so mixing them up or ignoring the ids would show.
  skin.primaryMaterialID = 2;
  skin.secondmeshMaterialToOverride = r;
  skin.secondaryMaterialID = 1;
  skin.UpdateSkin(ItemOf("Water", {0.1f, 0.2f, 0.3f, 1}, {0.7f, 0.8f, 0.9f, 1}));
  EXPECT_EQ(r.sharedMaterials()[0]->color, shared->color);
  EXPECT_EQ(r.sharedMaterials()[1]->color, platform::Color(0.7f, 0.8f, 0.9f, 1));
  EXPECT_EQ(r.sharedMaterials()[2]->color, platform::Color(0.1f, 0.2f, 0.3f, 1));
}

TEST_F(SkinTest, AnElementWithoutAVariantShowsTheFirstOne) {
  // This gun has neither Earth nor Air, so the fallback must be the first entry of its list,
  // Water, and not a fixed element.
  SkinManager& skin = Make({KeltoElementEnum::Water, KeltoElementEnum::Fire});
  skin.UpdateSkin(ItemOf("Earth"));
  EXPECT_EQ(Active(skin), std::vector<std::string>{"Water"});
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "no Earth variant"));
  // With no variants there is nothing to fall back on: the update must return normally and leave
  // no current object.
  SkinManager& empty = Make({});
  empty.UpdateSkin(ItemOf("Fire"));
  EXPECT_FALSE(empty.currentActiveObject);
}

}  // namespace
