// The SDK demo scene against the development stack: the stored login, both
// lists with their decoded fields and previews, a legacy record added from
// the form and read back, and failures shown on screen as in the log.

#include <gtest/gtest.h>

#include "game/identity/player_avatar_character.h"
#include "game/identity/skin_manager.h"
#include "game/scenes/kelto_demo/kelto_demo.h"
#include "game/scenes/kelto_demo/scene.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/text.h"
#include "tests/common/engine_fixture.h"
#include "tests/identity/identity_stack.h"
#include "tests/integration/frame_pump.h"

namespace {

using identity_test::StackFixture;
using tarnfell::KeltoDemo;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class DemoTest : public StackFixture {
 protected:
  KeltoDemo& Open() {
    engine->RegisterScene("kelto-demo", tarnfell::BuildKeltoDemoScene);
    engine->LoadScene("kelto-demo");
    KeltoDemo* demo = engine->FindObjectOfType<KeltoDemo>();
    EXPECT_NE(demo, nullptr);
    tests::Frames(*engine, 1);  // its start tries the stored login
    return *demo;
  }
  static std::string Messages(const KeltoDemo& d) { return d.messagesText->text; }
  // A press in the middle of a control, through the UI's own hit test.
  void Press(const char* name) {
    platform::GameObject* o = engine->Find(name);
    ASSERT_NE(o, nullptr) << name;
    platform::UiPlacement place;
    ASSERT_TRUE(platform::ResolvePlacement(*o, {1920, 1080}, place));
    const platform::UiHit hit = platform::HitTestUi(*engine, place.turn.Apply(place.rect.center()), {1920, 1080});
    ASSERT_NE(hit.control, nullptr) << name << " takes no press there";
    ASSERT_TRUE(static_cast<platform::Button*>(hit.control)->Click()) << name;
  }
};

TEST_F(DemoTest, ShowsTheStoredUsersAssetsAndAddsALegacyRecordFromTheForm) {
  RememberLogin("dev");
  KeltoDemo& demo = Open();
  ASSERT_TRUE(demo.loggedIn());
  EXPECT_TRUE(Has(demo.userText->text, "Dev Player"));
  EXPECT_TRUE(Has(demo.userText->text, stack().Player("dev")["address"].get<std::string>()));
  ASSERT_TRUE(Pump([&] { return demo.avatars().size() == 5 && demo.items().size() == 10 && demo.pending() == 0; }));

  // The first avatar is selected: its fields, its preview in its outfits.
  EXPECT_EQ(demo.selected(), 0);
  EXPECT_TRUE(Has(demo.listTitle->text, "Avatars 1-5 of 5"));
  EXPECT_TRUE(Has(demo.rowLabels[1]->text, "#2  gas_mask / helmet")) << demo.rowLabels[1]->text;
  EXPECT_TRUE(Has(demo.fieldsText->text, "Avatar #1\nsex_bio: True\n")) << demo.fieldsText->text;
  EXPECT_TRUE(Has(demo.fieldsText->text, "\nmask: bandana\nhat: cap"));
  ASSERT_TRUE(demo.avatarPreview->currentMask);
  EXPECT_EQ(demo.avatarPreview->currentMask->name(), "bandana");
  EXPECT_TRUE(demo.avatarCamera->enabled());
  EXPECT_EQ(demo.previewImage->texture, demo.avatarCamera->targetTexture);

  // Items: the second one, a Water item, on the gun's Water variant; the
  // tab and the row are pressed where they show on the screen.
  Press("ItemsTab");
  Press("Row 1");
  EXPECT_TRUE(Has(demo.fieldsText->text, "Item #" + stack().Player("dev")["items"][1]["tokenId"].get<std::string>()));
  EXPECT_TRUE(Has(demo.fieldsText->text, "classical_element: Water"));
  EXPECT_EQ(demo.itemPreview->currentActiveObject->name(), "Water");
  EXPECT_FALSE(demo.avatarCamera->enabled());
  EXPECT_EQ(demo.previewImage->texture, demo.itemCamera->targetTexture);
  ASSERT_TRUE(Pump([&] { return demo.pending() == 0; }));
  EXPECT_TRUE(Has(demo.legacyText->text, "0 legacy records"));

  demo.StepValue(+2);
  demo.NextKind();
  EXPECT_EQ(demo.FormData(), "kills_3");
  EXPECT_TRUE(Has(demo.formText->text, "kills_3"));
  demo.AddRecord();
  ASSERT_TRUE(Pump([&] { return demo.records().size() == 1 && demo.pending() == 0; }));
  EXPECT_EQ(demo.records()[0].data, "kills_3");
  EXPECT_TRUE(Has(demo.legacyText->text, "1 legacy record\n[Achievement] kills_3")) << demo.legacyText->text;
  EXPECT_TRUE(Has(Messages(demo), "added \"kills_3\""));

  // Another item has none; the first one still has its record.
  demo.Select(2);
  ASSERT_TRUE(Pump([&] { return demo.pending() == 0; }));
  EXPECT_TRUE(demo.records().empty());
  demo.Select(1);
  ASSERT_TRUE(Pump([&] { return demo.pending() == 0 && demo.records().size() == 1; }));
}

TEST_F(DemoTest, FailuresShowOnScreenAndInTheLog) {
  KeltoDemo& demo = Open();
  EXPECT_FALSE(demo.loggedIn());
  tests::Frames(*engine, 1);
  EXPECT_TRUE(Has(Messages(demo), "No previous login found")) << Messages(demo);

  demo.Fetch();
  tests::Frames(*engine, 1);
  EXPECT_TRUE(Has(Messages(demo), "error: KeltoDemo- fetch: nobody is logged in")) << Messages(demo);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "KeltoDemo- fetch: nobody is logged in"));

  // The legacy service is gone: reading an item's records fails visibly.
  RememberLogin("other");
  demo.RememberMe();
  ASSERT_TRUE(Pump([&] { return demo.items().size() == 2 && demo.pending() == 0; }));
  legacyProxy.reset();
  demo.ShowItems();
  ASSERT_TRUE(Pump([&] { return demo.pending() == 0; }));
  tests::Frames(*engine, 1);
  EXPECT_TRUE(Has(Messages(demo), "error: KeltoDemo- legacy records not read")) << Messages(demo);
  EXPECT_TRUE(Has(demo.legacyText->text, "could not be read"));
}

// No stack runs: the demo says so plainly, with the address, and keeps the
// raw log lines in its log panel.
class DemoWithoutServicesTest : public identity_test::IdentityFixture {};

TEST_F(DemoWithoutServicesTest, SaysTheServicesCannotBeReachedAndKeepsTheRawLogInTheLogPanel) {
  KeltoConsts::ServicesEnv::AuthServiceUrl = "http://127.0.0.1:9/login/";
  engine->RegisterScene("kelto-demo", tarnfell::BuildKeltoDemoScene);
  engine->LoadScene("kelto-demo");
  KeltoDemo& demo = *engine->FindObjectOfType<KeltoDemo>();
  ASSERT_TRUE(integration::PumpUntil(*engine, [&] { return !demo.servicesReachable(); }, 30));
  tests::Frames(*engine, 1);
  const std::string unreachable = "The Kelto services cannot be reached at http://127.0.0.1:9/login/";
  EXPECT_TRUE(Has(demo.statusText->text, unreachable)) << demo.statusText->text;
  EXPECT_TRUE(Has(demo.messagesText->text, "warning: KeltoDemo- the identity service at http://127.0.0.1:9/login/"))
      << demo.messagesText->text;

  // The login does not wait for a page that cannot load.
  demo.Login();
  tests::Frames(*engine, 1);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(Has(demo.statusText->text, unreachable)) << demo.statusText->text;

  demo.Fetch();
  tests::Frames(*engine, 1);
  EXPECT_TRUE(Has(demo.statusText->text, "Log in first")) << demo.statusText->text;
  EXPECT_TRUE(Has(demo.messagesText->text, "error: KeltoDemo- fetch: nobody is logged in")) << demo.messagesText->text;
  // Raw lines stay out of the status line.
  for (const char* raw : {"error:", "warning:", "KeltoDemo-"}) EXPECT_FALSE(Has(demo.statusText->text, raw)) << raw;
}

}  // namespace
