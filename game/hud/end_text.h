#pragma once
// One animated line of the end-of-level summary: it counts up from 0 to its
// value in `step` steps, with a scale pulse (1 -> 1.2 -> 1) per step. Each
// text reads "<prefix> <number> <suffix>".

#include <string>

#include "platform/engine/engine.h"

namespace platform {
class Text;
}

namespace tarnfell {

class EndText : public platform::Component {
 public:
  // ---- Scene-set ----
  platform::Handle<platform::Text> text;
  float scaleSpeed = 1.0f;  // pulse scale change per second
  int step = 1;             // count steps the value is divided into, at least 1

  // Set by SetText.
  float content = 0;
  std::string prefix;
  std::string sufix;
  float coinStep = 1;

  // Configures the line and starts its count (SetTextEnumerator).
  void SetText(int content, const std::string& prefix, const std::string& sufix);

  // Prefix, number and suffix with one space between those that are not
  // blank: "+$ 150", "12 Kills".
  static std::string Format(const std::string& prefix, const std::string& number,
                            const std::string& sufix);
  // A float as the final text shows it: whole values without decimals.
  static std::string FormatFloat(float value);

 private:
  platform::Routine SetTextEnumerator();
  void Show(const std::string& number);
};

}  // namespace tarnfell
