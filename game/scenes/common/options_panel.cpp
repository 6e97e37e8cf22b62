/*
 * Builds the settings panel in code and returns pointers to the parts a caller may want to reach.
 * Placement and text sizes come from a layout file, the slider's range from the scene's values.
 * Each control reports changes through its event to a component that handles the setting, so the
 * panel itself holds no setting. The order matters for the slider: its range is set before the
 * component that shows the stored value is made.
 */
#include "game/scenes/common/options_panel.h"

#include "game/scenes/common/fit_on_screen.h"
#include "game/hud/vibrations.h"
#include "game/player/sensi_slider.h"
#include "game/scenes/common/scene_tables.h"
#include "game/scenes/common/ui_kit.h"
#include "game/scenes/common/ui_layout.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace tarnfell {

using platform::GameObject;

OptionsPanel BuildOptionsPanel(GameObject& canvas, const platform::SceneValues& values) {
  OptionsPanel out;
  const UiLayout layout = UiLayout::Load("options_panel");
  GameObject& root = ui::Node(canvas, "OptionsPanel", ui::Fill());
  ui::Paint(root, ui::kDim);  // takes the touches meant for what lies below
  out.root = &root;
  GameObject& card = Node(root, layout, "Card");
  ui::Paint(card, ui::Colors().panel);
  FitsOnScreen(card);
  ui::Paint(Node(card, layout, "Band"), ui::Colors().accent, false);
  ui::Caption(Node(card, layout, "Title"), "Options", layout.Whole("titleSize"), ui::Colors().accent, true);

  // Sensitivity: a label over a slider with a fill and a handle.
  ui::Caption(Node(card, layout, "Sensitivity Label"), "Aim sensitivity", layout.Whole("labelSize"));
  GameObject& track = Node(card, layout, "Sensitivity");
  ui::Paint(track, ui::Colors().panelLight);
  GameObject& fill = ui::Node(track, "Fill", ui::Fill());
  ui::Paint(fill, ui::Colors().accent, false);
  GameObject& handle = Node(track, layout, "Handle");
  ui::Paint(handle, ui::Colors().ink, false);
  auto& slider = track.AddComponent<platform::Slider>();
  slider.fillRect = fill.GetComponent<platform::RectTransform>();
  slider.handleRect = handle.GetComponent<platform::RectTransform>();
  // Read into a plain struct because the SensiSlider component does not exist yet, while the
  // slider needs its range before that component wakes.
  SensiRangeFields range;
  platform::SceneValues::Apply(values.Section("SensiSlider"), range);
  slider.SetRange(range.minValue, range.maxValue);
  // Woken after its slider is set, so that it shows the stored value.
  ui::Node(track, "Stored", ui::Fill(), [&](GameObject& o) {
    auto& sensi = o.AddComponent<SensiSlider>();
    sensi.slider = slider;
    // The link runs both ways: the component holds the slider, and the slider calls SetSensi when
    // its value changes.
    slider.onValueChanged.Add(&sensi, &SensiSlider::SetSensi);
  });
  out.sensitivity = &slider;

  // Vibration: a box with a check, and its label.
  GameObject& box = Node(card, layout, "Vibration");
  ui::Paint(box, ui::Colors().panelLight);
  auto& check = ui::Paint(Node(box, layout, "Check"), ui::Colors().accent, false);
  auto& toggle = box.AddComponent<platform::Toggle>();
  toggle.graphic = check;
  auto& vibration = box.AddComponent<ToggleVibration>();
  // The toggle only shows and flips the check; acting on the new value is left to this component.
  toggle.onValueChanged.Add(&vibration, &ToggleVibration::Set);
  ui::Caption(Node(card, layout, "Vibration Label"), "Vibration", layout.Whole("labelSize"), ui::Colors().ink, false,
              platform::TextAnchor::MiddleLeft);
  out.vibration = &toggle;

  GameObject& close = Node(card, layout, "Close");
  ui::Paint(close, ui::Colors().accent);
  ui::Caption(ui::Node(close, "Label", ui::Fill()), "Done", layout.Whole("doneSize"), layout.Color("doneInk"), true);
  auto& button = close.AddComponent<platform::Button>();
  // The callback holds a handle and not a bare reference, so a click that comes after the panel is
  // gone does nothing. The panel is only hidden, and can be shown again.
  button.onClick.Add(&root, [panel = platform::Handle<GameObject>(root)] {
    if (auto* p = panel.get()) p->SetActive(false);
  });
  out.close = &button;
  // Hidden last, once everything is built and wired, so the caller only has to switch the root on.
  root.SetActive(false);
  return out;
}

}  // namespace tarnfell
