#pragma once
// Small scenes for the level flow tests: a manager with its end panel.

#include "game/flow/game_manager.h"
#include "game/hud/end_text.h"
#include "game/hud/end_text_list.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace tests {

struct EndPanel {
  platform::Handle<tarnfell::GameManager> manager;
  platform::Handle<platform::Text> result;
  platform::Handle<platform::Animator> animator;
  platform::Handle<platform::CanvasGroup> group;
  platform::Handle<tarnfell::EndTextList> list;
};

inline platform::Prefab EndLineTemplate(float scaleSpeed = 100.0f, int step = 20) {
  return platform::Prefab("Line", [=](platform::GameObject& o) {
    auto& label = o.AddComponent<platform::Text>();
    auto& line = o.AddComponent<tarnfell::EndText>();
    line.text = label;
    line.scaleSpeed = scaleSpeed;
    line.step = step;
  });
}

// A manager wired to a result label, an animator, a canvas group and a
// summary list, as the game scene has them.
inline EndPanel MakeEndPanel(platform::Engine& engine, float canvasAnimSpeed = 2.0f) {
  EndPanel p;
  auto& panel = engine.CreateObject("EndPanel");
  p.animator = panel.AddComponent<platform::Animator>();
  p.group = panel.AddComponent<platform::CanvasGroup>();
  p.group->interactable = false;
  p.result = engine.CreateObject("Result").AddComponent<platform::Text>();
  auto& list = engine.CreateObject("EndTextList");
  auto& l = list.AddComponent<tarnfell::EndTextList>();
  l.textTemplate = EndLineTemplate();
  p.list = l;
  engine.CreateObject("GameManager", [&](platform::GameObject& o) {
    auto& gm = o.AddComponent<tarnfell::GameManager>();
    gm.resultText = p.result;
    gm.endingCanvasAnim = p.animator;
    gm.canvasGrup = p.group;
    gm.canvasAnimSpeed = canvasAnimSpeed;
    p.manager = gm;
  });
  return p;
}

}  // namespace tests
