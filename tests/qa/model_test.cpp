// Models as data: a small model file built into a tree of parts with their
// meshes, transforms and materials, the recipe's hook called where it hangs
// its components, and bad files refused naming what is wrong.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/scenes/common/model.h"
#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/resources/resources.h"
#include "tests/common/scratch.h"

namespace tests {
namespace {

using platform::Vec3;
using tarnfell::Model;
using tarnfell::ModelError;

// Gives each test its own folder as the resource root, so Model::Load reads the files the test has
// just written and not the game's.
class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Resources::SetRoot(dir.path());
    // An ofstream does not create folders, so Write would silently produce nothing without this
    // one.
    std::filesystem::create_directories(dir.path() / "models");
  }
  // The root is set through a static call and outlives the fixture, so it is put back for whatever
  // test runs next in the process.
  void TearDown() override { platform::Resources::SetRoot({}); }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // a Load that follows. Writing the same name again replaces the file.
    std::ofstream(dir.path() / "models" / (name + ".json")) << text;
  }
  ScratchDir dir;
  platform::Engine engine;
};

// The raft has a top-level part with a mesh and another without one that holds two children, so
// order, nesting and the three ways of colouring a material are checked on a single file.
TEST_F(ModelTest, BuildsPartsInOrderWithTheirMaterialsAndCallsTheHookAroundEach) {
  Write("raft", R"({
    "materials": [{"name": "Deck", "paint": "wood"},
                  {"name": "Rope", "paint": "wood", "times": [0.5, 0.5, 0.5]},
                  {"name": "Flag", "color": [1, 0, 0], "shading": "Unlit"}],
    "parts": [{"name": "Deck", "mesh": "Box", "material": "Deck", "scale": [2, 0.2, 3]},
              {"name": "Mast", "position": [0, 1, 0], "euler": [0, 90, 0], "parts": [
                {"name": "Cloth", "mesh": "Cylinder", "segments": 6, "material": "Flag", "position": [0, 0.5, 0]},
                {"name": "Tie", "mesh": "Sphere", "material": "Rope"}]}],
    "anchors": {"Oar": [1, 0, 0], "Reach": 2.5}})");
  // The second argument goes before each material's name, giving "Small Deck". The map supplies
  // the colour for the paint "wood", which two of the materials ask for.
  const Model raft = Model::Load("raft", "Small", {{"wood", platform::Color(0.8f, 0.6f, 0.4f)}});
  platform::GameObject& root = engine.CreateObject("Raft");
  std::vector<std::string> calls;
  raft.Build(root, [&](std::string_view name, platform::GameObject& node, bool done) {
    calls.push_back(std::string(done ? "/" : "") + std::string(name));
    EXPECT_EQ(node.name(), name);
  });
  // The hook runs twice for each part: on the way in, and again with `done` set once its children
  // are built. So "Mast" opens before "Cloth" and "Tie" and closes after both.
  EXPECT_EQ(calls, (std::vector<std::string>{"Deck", "/Deck", "Mast", "Cloth", "/Cloth", "Tie", "/Tie", "/Mast"}));

  const platform::Transform& t = root.transform();
  ASSERT_EQ(t.childCount(), 2u);
  const auto* deck = t.GetChild(0).gameObject().GetComponent<platform::MeshRenderer>();
  ASSERT_NE(deck, nullptr);
  EXPECT_EQ(deck->sharedMaterial()->name, "Small Deck");
  EXPECT_EQ(t.GetChild(0).localScale(), Vec3(2, 0.2f, 3));
  const platform::Transform& mast = t.GetChild(1);
  EXPECT_EQ(mast.gameObject().GetComponent<platform::MeshRenderer>(), nullptr) << "a part without a mesh is a node";
  EXPECT_EQ(mast.localPosition(), Vec3(0, 1, 0));
  ASSERT_EQ(mast.childCount(), 2u);
  const auto* tie = mast.GetChild(1).gameObject().GetComponent<platform::MeshRenderer>();
  ASSERT_NE(tie, nullptr);
  // "times" multiplies the paint channel by channel: wood (0.8, 0.6, 0.4) by 0.5 gives (0.4, 0.3,
  // 0.2). Halving a float is exact, so plain equality holds.
  EXPECT_EQ(tie->sharedMaterial()->color, platform::Color(0.4f, 0.3f, 0.2f));
  EXPECT_EQ(raft.Material("Flag")->color, platform::Color(1, 0, 0));
  EXPECT_EQ(raft.Material("Flag")->shading, platform::Shading::Unlit);
  // The file gives "Deck" no shading, so this pins the default.
  EXPECT_EQ(raft.Material("Deck")->shading, platform::Shading::Lit);
  // An empty prefix must leave the bare name, with no space in front.
  EXPECT_EQ(Model::Load("raft", "", {{"wood", platform::Color()}}).Material("Deck")->name, "Deck");
  // Copies share the template's materials.
  platform::GameObject& second = engine.CreateObject("Raft 2");
  // The hook is optional; a build without one makes the same tree.
  raft.Build(second);
  EXPECT_EQ(second.transform().GetChild(0).gameObject().GetComponent<platform::MeshRenderer>()->sharedMaterial(),
            deck->sharedMaterial());

  EXPECT_EQ(raft.Anchor("Oar"), Vec3(1, 0, 0));
  EXPECT_FLOAT_EQ(raft.AnchorNumber("Reach"), 2.5f);
  // The position is the part's own, relative to its parent: "Cloth" gives y 0.5, not the 1.5 it
  // would have with the mast's height added. The lookup also reaches nested parts.
  EXPECT_EQ(raft.PartPosition("Cloth"), Vec3(0, 0.5f, 0));
  // An unknown name throws instead of giving a zero vector, so a misspelt anchor cannot pass as
  // the origin.
  EXPECT_THROW(raft.Anchor("Sail"), ModelError);
  EXPECT_THROW(raft.PartPosition("Keel"), ModelError);
}

// Every fault here must come out of Load itself, since Build is never called. The two bad segment
// counts sit one below their mesh's minimum, 2 for a sphere and 0 for a plane, and shape entries
// are numbered from 0, so "shape[1]" is the second.
TEST_F(ModelTest, BadFilesAreRefusedNamingTheFileAndTheFault) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {R"([1, 2])", "not a JSON object"},
      {R"({"materials": []})", "\"parts\" is missing"},
      {R"({"parts": [{"mesh": "Box"}]})", "a part with a \"name\""},
      {R"({"materials": [{"name": "A", "color": [1, 1, 1]}], "parts": [{"name": "P", "mesh": "Torus", "material": "A"}]})",
       "part \"P\" has mesh \"Torus\"; known meshes: Box"},
      {R"({"parts": [{"name": "P", "mesh": "Box", "material": "Gold"}]})", "part \"P\" names no material"},
      {R"({"materials": [{"name": "A", "paint": "sail"}], "parts": []})", "takes paint \"sail\", which the recipe does not give"},
      {R"({"materials": [{"name": "A", "color": [1, 1]}], "parts": []})", "material \"A\".color is not 3 or 4 numbers"},
      {R"({"parts": [{"name": "P", "position": [0, 1]}]})", "part \"P\".position is not 3 numbers"},
      {R"({"materials": [{"name": "A", "color": [1, 1, 1], "shading": "Glossy"}], "parts": []})",
       "material \"A\" has shading \"Glossy\"; expected \"Lit\", \"Unlit\" or \"UnlitWhenClear\""},
      {R"({"materials": [{"name": "A", "color": [1, 1, 1]}], "parts": [{"name": "P", "mesh": "Sphere", "material": "A", "segments": 2}]})",
       "segments is not a whole number from 3 to 256"},
      {R"({"materials": [{"name": "A", "color": [1, 1, 1]}], "parts": [{"name": "P", "mesh": "Plane", "material": "A", "segments": 0}]})",
       "segments is not a whole number from 1 to 256"},
      {R"({"materials": [{"name": "A", "color": [1, 1, 1]}], "parts": [{"name": "P", "mesh": "Box", "shape": [{"mesh": "Box"}], "material": "A"}]})",
       "part \"P\" has both \"mesh\" and \"shape\""},
      {R"({"materials": [{"name": "A", "color": [1, 1, 1]}], "parts": [{"name": "P", "shape": [], "material": "A"}]})",
       "part \"P\".shape is not a list of meshes"},
      {R"({"materials": [{"name": "A", "color": [1, 1, 1]}], "parts": [{"name": "P", "shape": [{"scale": [1, 1, 1]}], "material": "A"}]})",
       "part \"P\".shape[0] has no \"mesh\""},
      {R"({"materials": [{"name": "A", "color": [1, 1, 1]}], "parts": [{"name": "P", "shape": [{"mesh": "Box"}, {"mesh": "Cone", "euler": [1]}], "material": "A"}]})",
       "part \"P\".shape[1].euler is not 3 numbers"},
      {R"({"parts": [{"name": "P", "shape": [{"mesh": "Box"}]}]})", "part \"P\" names no material"},
      {R"({"materials": [{"name": "A", "color": [1, 1, 1]}], "parts": [{"name": "P", "mesh": "Box", "material": "A", "renderer": "Bones"}]})",
       "part \"P\" has renderer \"Bones\"; expected \"Plain\" or \"Skinned\""},
      {R"({"parts": [{"name": "P", "renderer": "Skinned"}]})", "part \"P\" has a renderer but no mesh"},
      {R"({"parts": [{"name": "P", "active": 0}]})", "part \"P\".active is not true or false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case overwrites the same file, so Load has to read it afresh each time; text kept from
    // an earlier case would bring up the wrong message.
    Write("bad", c.text);
    try {
      // No paints are passed, which is what makes the "sail" case fail.
      Model::Load("bad", "Bad");
      // ADD_FAILURE records the failure without leaving the test, so the remaining cases still
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const ModelError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("models/bad"), std::string::npos) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
  // A file that does not exist is reported with the same exception type as a malformed one, so
  // callers need a single catch.
  EXPECT_THROW(Model::Load("missing", "Bad"), ModelError);
}

TEST_F(ModelTest, ShapesRenderersAndSwitchedOffParts) {
  Write("doll", R"({
    "materials": [{"name": "Skin", "paint": "skin"},
                  {"name": "Glass", "paint": "glass", "shading": "UnlitWhenClear"},
                  {"name": "Cloth", "paint": "cloth", "shading": "UnlitWhenClear"}],
    "parts": [{"name": "Body", "material": "Skin", "renderer": "Skinned", "shape": [
                 {"mesh": "Box"},
                 {"mesh": "Sphere", "segments": 6, "position": [0, 2, 0], "scale": [0.5, 0.5, 0.5]}]},
              {"name": "Hats", "active": false, "parts": [
                 {"name": "Visor", "mesh": "Plane", "segments": 2, "material": "Glass"}]}],
    "anchors": {"Outfits": ["visor", "cap"], "Reach": 2}})");
  // The slots can be asked for before any paint is known, and they come back in the order the
  // materials list them.
  EXPECT_EQ(Model::PaintSlots("doll"), (std::vector<std::string>{"skin", "glass", "cloth"}));
  const tarnfell::ModelPaint paint = {{"skin", platform::Color(1, 0.8f, 0.6f)},
                                      {"glass", platform::Color(0.2f, 0.9f, 1, 0.75f)},
                                      {"cloth", platform::Color(0.5f, 0.5f, 0.5f)}};
  const Model doll = Model::Load("doll", "", paint);
  // Both materials say "UnlitWhenClear", and the paint decides: glass has alpha 0.75 and becomes
  // Unlit, while cloth is given no alpha, counts as opaque and stays Lit.
  EXPECT_EQ(doll.Material("Glass")->shading, platform::Shading::Unlit) << "see-through";
  EXPECT_EQ(doll.Material("Cloth")->shading, platform::Shading::Lit);
  EXPECT_EQ(doll.AnchorNames("Outfits"), (std::vector<std::string>{"visor", "cap"}));
  EXPECT_THROW(doll.AnchorNames("Reach"), ModelError);

  platform::GameObject& a = engine.CreateObject("A");
  platform::GameObject& b = engine.CreateObject("B");
  // Starts as true so that the check below also fails if the hook is never called with `done` for
  // "Hats".
  bool hatsActiveWhenDone = true;
  doll.Build(a, [&](std::string_view name, platform::GameObject& node, bool done) {
    if (name == "Hats" && done) hatsActiveWhenDone = node.activeSelf();
  });
  // This copy comes from a second Load whose model is gone after the statement, so its parts must
  // keep their mesh alive themselves, and the mesh comparison below covers sharing between loads,
  // not just between builds.
  Model::Load("doll", "", paint).Build(b);
  const platform::GameObject& body = a.transform().GetChild(0).gameObject();
  const auto* skinned = body.GetComponent<platform::SkinnedMeshRenderer>();
  ASSERT_NE(skinned, nullptr);
  // The box and the sphere in one mesh, shared by every copy.
  const platform::Mesh& one = *skinned->mesh;
  EXPECT_GT(one.vertices().size(), platform::Meshes::Box()->vertices().size());
  EXPECT_EQ(b.transform().GetChild(0).gameObject().GetComponent<platform::MeshRenderer>()->mesh, skinned->mesh);
  float top = 0;
  for (const auto& v : one.vertices()) top = std::max(top, v.position.y);
  // The sphere's radius of 0.5 is scaled by 0.5 to 0.25 and then raised by 2, so its top is at
  // 2.25. Leaving out the scale would give 2.5.
  EXPECT_NEAR(top, 2.25f, 1e-4f) << "the sphere placed and scaled inside the mesh";

  const platform::GameObject& hats = a.transform().GetChild(1).gameObject();
  EXPECT_FALSE(hats.activeSelf());
  EXPECT_FALSE(hatsActiveWhenDone) << "switched off before the recipe's last look";
  // The children of a switched-off part are still built, ready for when it is switched on.
  const auto* visor = hats.transform().GetChild(0).gameObject().GetComponent<platform::MeshRenderer>();
  ASSERT_NE(visor, nullptr);
  // Asking for a MeshRenderer also finds a skinned one, as the body's lookup above relies on, so
  // the cast is needed to show that the default is the plain kind.
  EXPECT_EQ(dynamic_cast<const platform::SkinnedMeshRenderer*>(visor), nullptr);
  EXPECT_GT(visor->mesh->vertices().size(), platform::Meshes::Plane(1)->vertices().size()) << "subdivided";
}

// Every model the game ships loads and builds: a slip in one of them would
// otherwise show only when its scene is opened.
TEST(ShippedModels, EveryFileLoadsAndBuilds) {
  platform::Resources::SetRoot(SourcePath("assets"));
  platform::Engine engine;
  int models = 0;
  for (const auto& entry : std::filesystem::directory_iterator(SourcePath("assets/models"))) {
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    tarnfell::ModelPaint paint;
    // The real colours come from each model's recipe, so every slot the file asks for gets the
    // same grey; a slot left out would make Load throw.
    for (const std::string& slot : Model::PaintSlots(name)) paint[slot] = platform::Color(0.5f, 0.5f, 0.5f);
    platform::GameObject& root = engine.CreateObject(name);
    EXPECT_NO_THROW(Model::Load(name, "Test", paint).Build(root));
    // A model of anchors only (the map island's shape numbers) builds nothing.
    std::ifstream file(entry.path());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The exemption goes by the literal text, spacing included: an empty list written as
    // "parts":[] would not be recognised, and the child count would then fail.
    if (text.find("\"parts\": []") == std::string::npos) EXPECT_GT(root.transform().childCount(), 0u);
    ++models;
  }
  // Without this, an empty models folder would pass with nothing checked.
  EXPECT_GT(models, 0);
  // There is no fixture here to put the root back, so it is done by hand.
  platform::Resources::SetRoot({});
}

}  // namespace
}  // namespace tests
