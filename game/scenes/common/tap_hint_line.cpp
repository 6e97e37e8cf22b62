/*
 * Builds the hint line for refused taps from the "tap_hint" layout and wires it to a TapHint
 * component.
 */
#include "game/scenes/common/tap_hint_line.h"

#include "game/progression/tap_hint.h"
#include "game/scenes/common/ui_layout.h"
#include "game/scenes/common/ui_parts.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tarnfell {

namespace ui = screen_ui;

TapHint& BuildTapHint(platform::GameObject& canvas, const platform::SceneValues& values) {
  const UiLayout layout = UiLayout::Load("tap_hint");
  platform::GameObject& holder = Node(canvas, layout, "TapHint");
  platform::GameObject& line = ui::Node(holder, "Line", ui::Fill());
  ui::Panel(line, layout.Color("line")).raycastTarget = false;
  auto& text = ui::Label(Node(line, layout, "Text"), "", layout.Whole("textSize"), true, ui::Colors().ink);
  // The component goes on the holder and not on the line, because the line starts inactive and the
  // hint must stay active to show it.
  line.SetActive(false);
  auto& hint = holder.AddComponent<TapHint>();
  hint.line = line;
  hint.text = text;
  platform::SceneValues::Apply(values.Section("TapHint"), static_cast<TapHintFields&>(hint));
  return hint;
}

}  // namespace tarnfell
