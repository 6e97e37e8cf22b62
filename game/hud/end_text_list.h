#pragma once
// The list of result lines on the end panel. Each added line is a copy of
// `textTemplate` made a child of the list, which then counts up on its own.

#include <string>

#include "platform/engine/engine.h"

namespace tarnfell {

class EndText;

class EndTextList : public platform::Component {
 public:
  // Scene-set: a template whose root carries an EndText.
  platform::Prefab textTemplate;

  // The list of the current scene, set on creation.
  static inline platform::Handle<EndTextList> instance;

  // Adds one line counting up to `text`. Logs and does nothing without a list.
  static platform::Handle<EndText> Add(int text, const std::string& prefix, const std::string& sufix);

  static void ResetStaticsForTests() { instance.Reset(); }

 private:
  void Awake() override { instance = this; }
};

}  // namespace tarnfell
