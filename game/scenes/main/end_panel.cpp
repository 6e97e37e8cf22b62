#include "game/scenes/main/end_panel.h"

#include <string>
#include <utility>

#include "game/scenes/common/fit_on_screen.h"
#include "game/progression/call_reload_scene.h"
#include "game/progression/tweening_button_scale_on_click.h"
#include "game/hud/end_text.h"
#include "game/hud/end_text_list.h"
#include "game/scenes/common/panel_motion.h"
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

constexpr Color kInk{1.0f, 0.95f, 0.82f};

GameObject& Ui(GameObject& parent, std::string name) {
  GameObject& o = parent.engine().CreateObject(std::move(name));
  o.transform().SetParent(&parent.transform(), false);
  return o;
}

platform::Text& Label(GameObject& o, int size, bool bold, Color color = kInk) {
  auto& t = o.AddComponent<platform::Text>();
  t.fontSize = size;
  t.bold = bold;
  t.color = color;
  return t;
}

platform::Prefab EndTextTemplate() {
  return platform::Prefab("EndText", [](GameObject& o) {
    o.AddComponent<platform::RectTransform>().Place({0.5f, 1.0f}, {700, 96});
    auto& label = Label(o, 64, true);
    auto& line = o.AddComponent<EndText>();
    line.text = label;
    line.scaleSpeed = 4.0f;
    line.step = 20;
  });
}

}  // namespace

EndPanel BuildEndPanel(GameObject& canvas) {
  EndPanel out;
  GameObject& panel = Ui(canvas, "EndPanel");
  panel.AddComponent<platform::RectTransform>().Stretch();
  panel.AddComponent<platform::Image>().color = Color(0.02f, 0.04f, 0.08f, 0.5f);
  auto& panelGroup = panel.AddComponent<platform::CanvasGroup>();
  panelGroup.alpha = 0;
  panelGroup.blocksRaycasts = false;
  auto& anim = panel.AddComponent<platform::Animator>();
  anim.AddState("Hidden");
  anim.AddState("Shown");
  anim.AddTriggerTransition("Hidden", "Shown", "Trigger");
  auto& reveal = panel.AddComponent<PanelReveal>();
  reveal.animator = anim;
  reveal.group = panelGroup;
  out.animator = anim;

  // Fits 880 x 900 units: inside the reference 1080 x 1920 and inside a
  // landscape screen's 1080 units of height alike.
  GameObject& card = Ui(panel, "Card");
  card.AddComponent<platform::RectTransform>().Place({0.5f, 0.5f}, {880, 900});
  FitsOnScreen(card);
  card.AddComponent<platform::Image>().color = Color(0.07f, 0.1f, 0.16f, 1.0f);
  GameObject& band = Ui(card, "Band");
  band.AddComponent<platform::RectTransform>().layout = {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 12}};
  auto& bandImage = band.AddComponent<platform::Image>();
  bandImage.color = Color(0.95f, 0.62f, 0.16f);

  // The headline beside the result's icon, the level played under them.
  GameObject& icon = Ui(card, "ResultIcon");
  icon.AddComponent<platform::RectTransform>().Place({0.5f, 1.0f}, {120, 120}, {-300, -130});
  auto& iconImage = icon.AddComponent<platform::Image>();
  iconImage.raycastTarget = false;
  GameObject& result = Ui(card, "Result");
  result.AddComponent<platform::RectTransform>().Place({0.5f, 1.0f}, {560, 150}, {60, -130});
  out.result = Label(result, 110, true, Color(1.0f, 0.8f, 0.3f));
  GameObject& levelLine = Ui(card, "Level");
  levelLine.AddComponent<platform::RectTransform>().Place({0.5f, 1.0f}, {700, 60}, {0, -240});
  auto& levelText = Label(levelLine, 44, false, Color(0.75f, 0.78f, 0.85f));

  auto& look = card.AddComponent<EndResultLook>();
  look.result = out.result;
  look.band = bandImage;
  look.icon = iconImage;
  look.level = levelText;
  for (auto [path, slot] : {std::pair{"Sprites/UI/Win", &look.winIcon}, std::pair{"Sprites/UI/Lose", &look.loseIcon}}) {
    try {
      *slot = platform::Sprites::Load(path);
    } catch (const platform::SpriteError& e) {
      platform::Log::Error(std::string("End panel: ") + e.what());
    }
  }

  GameObject& list = Ui(card, "EndTextList");
  list.AddComponent<platform::RectTransform>().Place({0.5f, 0.5f}, {800, 240}, {0, 60});
  list.AddComponent<EndTextList>().textTemplate = EndTextTemplate();
  list.AddComponent<StackChildren>().lineHeight = 110;

  GameObject& buttons = Ui(card, "Buttons");
  buttons.AddComponent<platform::RectTransform>().Place({0.5f, 0.0f}, {800, 200}, {0, 170});
  auto& group = buttons.AddComponent<platform::CanvasGroup>();
  group.alpha = 0;
  group.interactable = false;
  out.buttons = group;

  // A win stores the next level before the panel shows, so replaying plays
  // the next level after a win and the same one after a loss.
  auto& actions = buttons.AddComponent<CallReloadScene>();
  GameObject& next = Ui(buttons, "Continue");
  next.AddComponent<platform::RectTransform>().Place({0, 0.5f}, {440, 150}, {240, 0});
  next.AddComponent<platform::Image>().color = Color(0.95f, 0.62f, 0.16f);
  next.AddComponent<platform::Button>().onClick.Add(&actions, &CallReloadScene::Call);
  next.AddComponent<tweening_components::TweeningButtonScaleOnClick>();
  GameObject& label = Ui(next, "Label");
  label.AddComponent<platform::RectTransform>().Stretch();
  auto& text = Label(label, 60, true, Color(0.08f, 0.08f, 0.1f));
  text.text = "Continue";
  next.AddComponent<ReplayLabel>().text = text;

  GameObject& menu = Ui(buttons, "Menu");
  menu.AddComponent<platform::RectTransform>().Place({1, 0.5f}, {280, 150}, {-160, 0});
  menu.AddComponent<platform::Image>().color = Color(0.2f, 0.26f, 0.36f);
  menu.AddComponent<platform::Button>().onClick.Add(&actions, &CallReloadScene::Menu);
  menu.AddComponent<tweening_components::TweeningButtonScaleOnClick>();
  GameObject& menuLabel = Ui(menu, "Label");
  menuLabel.AddComponent<platform::RectTransform>().Stretch();
  Label(menuLabel, 56, true).text = "Menu";
  return out;
}

}  // namespace tarnfell
