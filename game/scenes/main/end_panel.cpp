/*
 * Builds the end panel's objects from its layout and returns the handles needed to fill it in and
 * show it. Everything starts unseen: the panel's group lets touches through, and the buttons have
 * a group of their own, so they can fade in separately from the card. The animator's trigger moves
 * the panel from "Hidden" to "Shown". Small components on the card and the buttons receive handles
 * to the parts that depend on the result.
 */
#include "game/scenes/main/end_panel.h"

#include <string>
#include <utility>

#include "game/scenes/common/fit_on_screen.h"
#include "game/progression/call_reload_scene.h"
#include "game/progression/tweening_button_scale_on_click.h"
#include "game/hud/end_text.h"
#include "game/hud/end_text_list.h"
#include "game/scenes/common/panel_motion.h"
#include "game/scenes/common/ui_layout.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace tarnfell {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec2;

// Adds no RectTransform: a caller without a box in the layout adds one itself and stretches it
// over the parent.
GameObject& Ui(GameObject& parent, std::string name) {
  GameObject& o = parent.engine().CreateObject(std::move(name));
  o.transform().SetParent(&parent.transform(), false);
  return o;
}

// A child laid out by its box in the layout, under its own name.
GameObject& Ui(GameObject& parent, const std::string& name, const UiLayout& layout) {
  GameObject& o = Ui(parent, name);
  // The name is also the key of the box, so renaming an object here means renaming its box in the
  // layout too.
  o.AddComponent<platform::RectTransform>().layout = layout.Box(name);
  return o;
}

// Sets the style but not the words; the caller writes those, or passes the label on to a
// component.
platform::Text& Label(GameObject& o, int size, bool bold, Color color) {
  auto& t = o.AddComponent<platform::Text>();
  t.fontSize = size;
  t.bold = bold;
  t.color = color;
  return t;
}

// The layout is captured by value, since the prefab is kept by the list after BuildEndPanel's own
// layout is gone.
platform::Prefab EndTextTemplate(const UiLayout& layout) {
  return platform::Prefab("EndText", [layout](GameObject& o) {
    o.AddComponent<platform::RectTransform>().layout = layout.Box("EndText");
    auto& label = Label(o, layout.Whole("endTextSize"), true, layout.Color("ink"));
    auto& line = o.AddComponent<EndText>();
    line.text = label;
    line.scaleSpeed = layout.Number("endTextScaleSpeed");
    line.step = layout.Whole("endTextStep");
  });
}

}  // namespace

EndPanel BuildEndPanel(GameObject& canvas) {
  const UiLayout layout = UiLayout::Load("end_panel");
  EndPanel out;
  out.showSpeed = layout.Number("showSpeed");
  GameObject& panel = Ui(canvas, "EndPanel");
  panel.AddComponent<platform::RectTransform>().Stretch();
  panel.AddComponent<platform::Image>().color = layout.Color("veil");
  auto& panelGroup = panel.AddComponent<platform::CanvasGroup>();
  panelGroup.alpha = 0;
  // Alpha alone only hides the panel. It is stretched over the whole canvas, so it would still
  // catch touches meant for the game.
  panelGroup.blocksRaycasts = false;
  auto& anim = panel.AddComponent<platform::Animator>();
  anim.AddState("Hidden");
  anim.AddState("Shown");
  // No transition leads back to "Hidden": once shown, the panel stays until a button reloads or
  // leaves the scene.
  anim.AddTriggerTransition("Hidden", "Shown", "Trigger");
  auto& reveal = panel.AddComponent<PanelReveal>();
  reveal.animator = anim;
  reveal.group = panelGroup;
  out.animator = anim;

  // The card's box fits inside the reference canvas and inside a landscape
  // screen's height alike.
  GameObject& card = Ui(panel, "Card", layout);
  FitsOnScreen(card);
  card.AddComponent<platform::Image>().color = layout.Color("card");
  GameObject& band = Ui(card, "Band", layout);
  auto& bandImage = band.AddComponent<platform::Image>();
  bandImage.color = layout.Color("band");

  // The headline beside the result's icon, the level played under them.
  GameObject& icon = Ui(card, "ResultIcon", layout);
  auto& iconImage = icon.AddComponent<platform::Image>();
  // The icon is there to be looked at, so it takes no touches.
  iconImage.raycastTarget = false;
  GameObject& result = Ui(card, "Result", layout);
  out.result = Label(result, layout.Whole("resultSize"), true, layout.Color("result"));
  GameObject& levelLine = Ui(card, "Level", layout);
  auto& levelText = Label(levelLine, layout.Whole("levelSize"), false, layout.Color("level"));

  // Gathers the parts that differ between a win and a loss, with both icons at hand, so the result
  // can be applied in one place.
  auto& look = card.AddComponent<EndResultLook>();
  look.result = out.result;
  look.band = bandImage;
  look.icon = iconImage;
  look.level = levelText;
  // Each slot points into the look component just added. The try is inside the loop, so if "Win"
  // fails to load, the error is logged, "Lose" is still loaded and the panel is still built.
  for (auto [path, slot] : {std::pair{"Sprites/UI/Win", &look.winIcon}, std::pair{"Sprites/UI/Lose", &look.loseIcon}}) {
    try {
      *slot = platform::Sprites::Load(path);
    } catch (const platform::SpriteError& e) {
      platform::Log::Error(std::string("End panel: ") + e.what());
    }
  }

  GameObject& list = Ui(card, "EndTextList", layout);
  // The list gets a template rather than finished lines, so the number of lines is not fixed here.
  list.AddComponent<EndTextList>().textTemplate = EndTextTemplate(layout);
  list.AddComponent<StackChildren>().lineHeight = layout.Number("lineHeight");

  GameObject& buttons = Ui(card, "Buttons", layout);
  auto& group = buttons.AddComponent<platform::CanvasGroup>();
  // The buttons fade up from 0 at showSpeed per second: a speed of 2 would take half a second.
  group.alpha = 0;
  // Keeps the buttons from being pressed while they are still unseen.
  group.interactable = false;
  out.buttons = group;

  // A win stores the next level before the panel shows, so replaying plays
  // the next level after a win and the same one after a loss.
  auto& actions = buttons.AddComponent<CallReloadScene>();
  GameObject& next = Ui(buttons, "Continue", layout);
  next.AddComponent<platform::Image>().color = layout.Color("continue");
  // Both buttons call the one CallReloadScene on their parent, "Continue" through Call and "Menu"
  // through Menu.
  next.AddComponent<platform::Button>().onClick.Add(&actions, &CallReloadScene::Call);
  next.AddComponent<tweening_components::TweeningButtonScaleOnClick>();
  GameObject& label = Ui(next, "Label");
  label.AddComponent<platform::RectTransform>().Stretch();
  auto& text = Label(label, layout.Whole("continueSize"), true, layout.Color("continueInk"));
  text.text = "Continue";
  // The text set above is only the starting one; this component holds the label so that it can
  // read "Retry" after a loss. The "Menu" label needs no such component.
  next.AddComponent<ReplayLabel>().text = text;

  GameObject& menu = Ui(buttons, "Menu", layout);
  menu.AddComponent<platform::Image>().color = layout.Color("menu");
  menu.AddComponent<platform::Button>().onClick.Add(&actions, &CallReloadScene::Menu);
  menu.AddComponent<tweening_components::TweeningButtonScaleOnClick>();
  GameObject& menuLabel = Ui(menu, "Label");
  menuLabel.AddComponent<platform::RectTransform>().Stretch();
  Label(menuLabel, layout.Whole("menuSize"), true, layout.Color("ink")).text = "Menu";
  return out;
}

}  // namespace tarnfell
