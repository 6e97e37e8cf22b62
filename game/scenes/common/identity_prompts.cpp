/*
 * Builds the two login prompts, each on a canvas object of its own, from sections of the
 * "Identity" data file. A builder first reads the shared palette and its own section into plain
 * structs, then creates the object and hangs a dim, a card, labels and buttons under it. The
 * buttons hold handles and pass each press on to the overlay or call-to-action component, so what
 * a press does is decided there and not here.
 */
#include "game/scenes/common/identity_prompts.h"

#include <string>

#include "game/scenes/common/fit_on_screen.h"
#include "game/identity/kelto_login_cta.h"
#include "game/identity/kelto_login_overlay.h"
#include "game/identity/login_card_texts.h"
#include "game/scenes/common/identity_ui.h"
#include "game/scenes/common/identity_tables.h"
#include "platform/resources/scene_values.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace tarnfell {
namespace {

using identity_ui::At;
using identity_ui::Fill;
using identity_ui::Label;
using identity_ui::Node;
using identity_ui::Panel;
using identity_ui::TextButton;
using platform::Color;
using platform::GameObject;
using platform::Vec2;

// Sizes and offsets in this file count in units of this 1080 by 1920 portrait reference, not in
// screen pixels.
platform::Canvas& ScreenCanvas(GameObject& o, int sortingOrder) {
  auto& canvas = o.AddComponent<platform::Canvas>();
  canvas.referenceResolution = {1080, 1920};
  canvas.sortingOrder = sortingOrder;
  return canvas;
}

}  // namespace

// Reads the same section as the overlay's look: LoginOverlayFields takes the title, the dismiss
// word and the layout, LoginCardTexts the rest.
void ReadLoginTexts(const platform::SceneSection& look, identity::LoginCardTexts& t) {
  platform::SceneValues::Apply(look, t);
}

platform::Handle<identity::KeltoLoginOverlay> BuildLoginOverlay(platform::Engine& engine,
                                                                 const platform::SceneValues& values) {
  const identity_ui::Palette p = identity_ui::ReadPalette(values.Section("palette"));
  const platform::SceneSection section = values.Section("KeltoLoginOverlay");
  LoginOverlayFields look;
  platform::SceneValues::Apply(section, look);
  // Set from inside the callback below, which captures these locals by reference; it has to run
  // before CreateObject returns, or the handle goes back empty.
  platform::Handle<identity::KeltoLoginOverlay> made;
  engine.CreateObject(identity_names::kOverlay, [&](GameObject& o) {
    auto& canvas = ScreenCanvas(o, look.sortingOrder);
    auto& overlay = o.AddComponent<identity::KeltoLoginOverlay>();
    overlay.loginOverlayCanvas = canvas;
    made = overlay;
    Panel(Node(o, "Dim", Fill()), look.dim);
    GameObject& card = Node(o, "Card", At({0.5f, 0.5f}, look.size));
    Panel(card, p.panel);
    FitsOnScreen(card);
    Label(Node(card, "Title", At({0.5f, 1}, {780, 110}, {0, -90})), look.title, 64,
          p.accent, true);
    // A reference, so the texts are read into the component itself. This must come before the
    // labels below, which take their first words from it.
    identity::LoginCardTexts& t = overlay.texts;
    ReadLoginTexts(section, t);
    overlay.messageText = Label(Node(card, "Message", At({0.5f, 0.5f}, {760, 220}, {0, 40})), t.invite, 38, p.ink);
    // The closures keep a handle, not a reference, so a press does nothing when get() gives null.
    platform::Handle<identity::KeltoLoginOverlay> self = overlay;
    GameObject& login = Node(card, identity_names::kOverlayLogin, At({0.5f, 0}, {600, 110}, {0, 210}));
    TextButton(login, t.login, 44, p.accent, p.darkInk, [self] {
      if (auto* ov = self.get()) ov->PrimaryBttn();
    });
    // TextButton returns the button, not its text, so the text is found by the child name "Label"
    // that TextButton gives it; the two names must change together.
    overlay.loginLabel = login.transform().Find("Label")->gameObject().GetComponent<platform::Text>();
    TextButton(Node(card, identity_names::kOverlayDismiss, At({0.5f, 0}, {600, 90}, {0, 80})),
               look.dismiss, 36, p.panelLight, p.ink, [self] {
                 if (auto* ov = self.get()) ov->Dismiss();
               });
  });
  return made;
}

platform::Handle<identity::KeltoLoginCTA> BuildLoginCTA(platform::Engine& engine, const platform::SceneValues& values) {
  const identity_ui::Palette p = identity_ui::ReadPalette(values.Section("palette"));
  LoginCTAFields look;
  platform::SceneValues::Apply(values.Section("KeltoLoginCTA"), look);
  platform::Handle<identity::KeltoLoginCTA> made;
  engine.CreateObject(identity_names::kCTA, [&](GameObject& o) {
    ScreenCanvas(o, look.sortingOrder);
    auto& cta = o.AddComponent<identity::KeltoLoginCTA>();
    made = cta;
    // The content is the whole modal: a dim over the menu, and the card.
    GameObject& content = Node(o, "Content", Fill());
    Panel(content, look.dim);
    GameObject& card = Node(content, "Card", At({0.5f, 0.5f}, look.size));
    Panel(card, p.panel);
    FitsOnScreen(card);
    Label(Node(card, "Message", At({0.5f, 1}, {740, 200}, {0, -130})),
          look.message, 38, p.ink);
    platform::Handle<identity::KeltoLoginCTA> self = cta;
    TextButton(Node(card, identity_names::kCTALogin, At({0.5f, 0}, {560, 110}, {0, 100})),
               look.login, 44, p.accent, p.darkInk, [self] {
                 if (auto* c = self.get()) c->LoginBttn();
               });
    // Anchored to the card's top right corner: a 90 unit box centred 60 in from both edges covers
    // 15 to 105 units from each.
    TextButton(Node(card, identity_names::kCTAClose, At({1, 1}, {90, 90}, {-60, -60})), "X", 44, p.warning,
               p.darkInk, [self] {
                 if (auto* c = self.get()) c->CloseCTA();
               });
    // Only the content starts hidden; the root with the component stays active, and the component
    // gets the content's handle to show it by.
    content.SetActive(false);
    cta.contentObject = content;
  });
  return made;
}

}  // namespace tarnfell
