/*
 * Counts a number up on a label, pulsing the object's scale at each value shown. SetText stores
 * the target, the increment and the words around the number, then starts the routine, which shows
 * 0 for half a second, counts, and ends on the exact target.
 */
#include "game/hud/end_text.h"

#include <cmath>
#include <sstream>

#include "platform/ui/text.h"

namespace tarnfell {

std::string EndText::Format(const std::string& prefix, const std::string& number,
                            const std::string& sufix) {
  // One space between the parts that are there, whatever spaces they bring.
  std::string out;
  for (std::string part : {prefix, number, sufix}) {
    const size_t first = part.find_first_not_of(' ');
    // Nothing but spaces, or nothing at all: the part is skipped and brings no separator.
    if (first == std::string::npos) continue;
    part = part.substr(first, part.find_last_not_of(' ') - first + 1);
    out += (out.empty() ? "" : " ") + part;
  }
  return out;
}

std::string EndText::FormatFloat(float value) {
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e9f)
    return std::to_string(static_cast<long long>(value));
  std::ostringstream out;
  out.precision(7);
  out << value;
  return out.str();
}

void EndText::SetText(int value, const std::string& pre, const std::string& suf) {
  const int steps = step < 1 ? 1 : step;
  // Whole division: value 100 with step 7 counts by 14, from 0 to 98. A value no larger than the
  // step count goes up by 1, so the increment is never 0 and the loop ends.
  coinStep = steps >= value ? 1.0f : static_cast<float>(value / steps);
  content = static_cast<float>(value);
  prefix = pre;
  sufix = suf;
  StartCoroutine(SetTextEnumerator());
}

void EndText::Show(const std::string& number) {
  if (auto* label = text.get()) label->text = Format(prefix, number, sufix);
}

platform::Routine EndText::SetTextEnumerator() {
  Show("0");
  co_await platform::WaitForSeconds(0.5f);
  float count = 0;
  while (count <= content) {
    Show(std::to_string(static_cast<long long>(count)));
    float pulse = 1.0f;
    do {
      co_await platform::WaitForEndOfFrame();
      transform().SetLocalScale({pulse, pulse, pulse});
      pulse += scaleSpeed * platform::Time::deltaTime();
    } while (pulse < 1.2f);
    pulse = 1.2f;
    while (pulse > 1.0f) {
      co_await platform::WaitForEndOfFrame();
      transform().SetLocalScale({pulse, pulse, pulse});
      pulse -= scaleSpeed * platform::Time::deltaTime();
    }
    transform().SetLocalScale({1, 1, 1});
    count += coinStep;
  }
  // The count can stop short of the target, as 98 does for 100, so the target is shown last.
  Show(FormatFloat(content));
}

}  // namespace tarnfell
