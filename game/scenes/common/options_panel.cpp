#include "game/scenes/common/options_panel.h"

#include "game/scenes/common/fit_on_screen.h"
#include "game/hud/vibrations.h"
#include "game/player/sensi_slider.h"
#include "game/scenes/common/scene_tables.h"
#include "game/scenes/common/ui_kit.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace tarnfell {

using platform::GameObject;
using ui::At;

OptionsPanel BuildOptionsPanel(GameObject& canvas, const platform::SceneValues& values) {
  OptionsPanel out;
  GameObject& root = ui::Node(canvas, "OptionsPanel", ui::Fill());
  ui::Paint(root, ui::kDim);  // takes the touches meant for what lies below
  out.root = &root;
  GameObject& card = ui::Node(root, "Card", At({0.5f, 0.5f}, {820, 620}));
  ui::Paint(card, ui::kPanel);
  FitsOnScreen(card);
  ui::Paint(ui::Node(card, "Band", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 12}}), ui::kAccent, false);
  ui::Caption(ui::Node(card, "Title", At({0.5f, 1}, {760, 110}, {0, -85})), "Options", 76, ui::kAccent, true);

  // Sensitivity: a label over a slider with a fill and a handle.
  ui::Caption(ui::Node(card, "Sensitivity Label", At({0.5f, 1}, {700, 60}, {0, -200})), "Aim sensitivity", 44);
  GameObject& track = ui::Node(card, "Sensitivity", At({0.5f, 1}, {640, 44}, {0, -270}));
  ui::Paint(track, ui::kPanelLight);
  GameObject& fill = ui::Node(track, "Fill", ui::Fill());
  ui::Paint(fill, ui::kAccent, false);
  GameObject& handle = ui::Node(track, "Handle", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {40, 30}});
  ui::Paint(handle, ui::kInk, false);
  auto& slider = track.AddComponent<platform::Slider>();
  slider.fillRect = fill.GetComponent<platform::RectTransform>();
  slider.handleRect = handle.GetComponent<platform::RectTransform>();
  SensiRangeFields range;
  platform::SceneValues::Apply(values.Section("SensiSlider"), range);
  slider.SetRange(range.minValue, range.maxValue);
  // Woken after its slider is set, so that it shows the stored value.
  ui::Node(track, "Stored", ui::Fill(), [&](GameObject& o) {
    auto& sensi = o.AddComponent<SensiSlider>();
    sensi.slider = slider;
    slider.onValueChanged.Add(&sensi, &SensiSlider::SetSensi);
  });
  out.sensitivity = &slider;

  // Vibration: a box with a check, and its label.
  GameObject& box = ui::Node(card, "Vibration", At({0.5f, 1}, {64, 64}, {-200, -390}));
  ui::Paint(box, ui::kPanelLight);
  auto& check = ui::Paint(ui::Node(box, "Check", ui::Fill(12)), ui::kAccent, false);
  auto& toggle = box.AddComponent<platform::Toggle>();
  toggle.graphic = check;
  auto& vibration = box.AddComponent<ToggleVibration>();
  toggle.onValueChanged.Add(&vibration, &ToggleVibration::Set);
  ui::Caption(ui::Node(card, "Vibration Label", At({0.5f, 1}, {360, 64}, {40, -390})), "Vibration", 44, ui::kInk, false,
            platform::TextAnchor::MiddleLeft);
  out.vibration = &toggle;

  GameObject& close = ui::Node(card, "Close", At({0.5f, 0}, {360, 110}, {0, 90}));
  ui::Paint(close, ui::kAccent);
  ui::Caption(ui::Node(close, "Label", ui::Fill()), "Done", 52, platform::Color(0.08f, 0.08f, 0.1f), true);
  auto& button = close.AddComponent<platform::Button>();
  button.onClick.Add(&root, [panel = platform::Handle<GameObject>(root)] {
    if (auto* p = panel.get()) p->SetActive(false);
  });
  out.close = &button;
  root.SetActive(false);
  return out;
}

}  // namespace tarnfell
