#include "game/scenes/common/tap_hint_line.h"

#include "game/progression/tap_hint.h"
#include "game/scenes/common/ui_parts.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tarnfell {

namespace ui = screen_ui;

TapHint& BuildTapHint(platform::GameObject& canvas, const platform::SceneValues& values) {
  platform::GameObject& holder = ui::Node(canvas, "TapHint", ui::At({0.5f, 0.5f}, {900, 84}, {0, -260}));
  platform::GameObject& line = ui::Node(holder, "Line", ui::Fill());
  ui::Panel(line, platform::Color(0.02f, 0.03f, 0.06f, 0.9f)).raycastTarget = false;
  auto& text = ui::Label(ui::Node(line, "Text", ui::Fill(8)), "", 40, true, ui::kInk);
  line.SetActive(false);
  auto& hint = holder.AddComponent<TapHint>();
  hint.line = line;
  hint.text = text;
  platform::SceneValues::Apply(values.Section("TapHint"), static_cast<TapHintFields&>(hint));
  return hint;
}

}  // namespace tarnfell
