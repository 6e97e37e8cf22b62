/*
 * Joins a scene's JSON dump to its live objects by hierarchy path, then probes the live UI at
 * points taken from the dump's rectangles. LayoutFaults picks the controls to judge, looks up each
 * one's rectangle and hands points of it to FirstAt, which walks the graphics from the top down.
 * The dump and the engine must therefore describe the same moment at the same screen size, or the
 * points land on the wrong graphics.
 */
#include "tests/qa/layout_faults.h"

#include <map>

#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_tree.h"

namespace tests {

using platform::GameObject;
using platform::Rect;
using platform::Vec2;
using Json = nlohmann::ordered_json;

std::string PathOf(const GameObject& o) {
  std::string path = o.name();
  for (const platform::Transform* t = o.transform().parent(); t; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

Rect RectOf(const Json& ui) {
  const Json& r = ui["rect"];
  return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

bool CoversScreen(const Rect& r, const Vec2& screen) {
  return r.x <= 0.5f && r.y <= 0.5f && r.max().x >= screen.x - 0.5f && r.max().y >= screen.y - 0.5f;
}

// The first active object whose path ends in `path`.
GameObject* FindPath(const platform::Engine& engine, const std::string& path) {
  for (GameObject* o : engine.AllObjects()) {
    if (!o->activeInHierarchy()) continue;
    // The added slash makes a match start at a whole name: "Panel/Play" finds "Canvas/Panel/Play"
    // but not "Canvas/SidePanel/Play".
    const std::string p = PathOf(*o);
    if (p == path || (p.size() > path.size() && p.ends_with("/" + path))) return o;
  }
  return nullptr;
}

namespace {

// False when the object is on no live canvas (it is not drawn).
bool OnCanvas(const GameObject& o, const Vec2& screen, bool& world) {
  platform::UiPlacement p;
  if (!platform::ResolvePlacement(o, screen, p) || !p.canvas) return false;
  world = p.canvas->renderMode == platform::RenderMode::WorldSpace;
  return true;
}

// What a touch at `p` meets on its way down to the control `own`: nothing
// else (Own), a full-screen veil (the control is behind a modal), something
// else that takes the touch first (Other), or never the control (Nothing).
enum class Meets { Own, Veil, Other, Nothing };
// The callback returns true to end the walk and false to look further down. After meeting
// something else the walk goes on, because a veil lower down still turns Other into Veil, while
// reaching the control itself leaves Other standing.
Meets FirstAt(const platform::Engine& engine, const Vec2& screen, const Vec2& p, const platform::Selectable& own,
              std::string& other) {
  Meets out = Meets::Nothing;
  platform::VisitUiHitsFromTop(engine, screen, [&](const platform::UiItem& item) {
    if (item.canvas->renderMode == platform::RenderMode::WorldSpace) return true;
    if (!item.rect.Contains(item.turn.Undo(p))) return false;
    // The graphic may sit on a child of the control, so ownership goes by the Selectable found at
    // or above it. This comes before the veil test, so a control that itself fills the screen is
    // not taken for a veil.
    if (item.graphic->GetComponentInParent<platform::Selectable>() == &own) {
      if (out == Meets::Nothing) out = Meets::Own;
      return true;
    }
    if (CoversScreen(item.rect, screen)) {
      out = Meets::Veil;
      return true;
    }
    if (out == Meets::Nothing) {
      out = Meets::Other;
      other = PathOf(item.graphic->gameObject());
    }
    return false;
  });
  if (out == Meets::Nothing) {
    // World UI: the pointer's own pick among the world canvases.
    const platform::UiHit hit = platform::HitTestUi(engine, p, screen);
    if (hit.control == &own) return Meets::Own;
    if (hit.graphic) other = PathOf(hit.graphic->gameObject());
    return hit.graphic ? Meets::Other : Meets::Nothing;
  }
  return out;
}

}  // namespace

std::vector<std::string> LayoutFaults(const platform::Engine& engine, const Json& dump, const Vec2& screen,
                                      const std::string& mustShow) {
  std::map<std::string, const Json*> ui;
  for (const Json& o : dump["objects"])
    if (o["active"] == true && o.contains("ui")) ui[o["path"].get<std::string>()] = &o["ui"];
  std::vector<std::string> faults;
  bool mustShowSeen = mustShow.empty();
  for (const GameObject* o : engine.AllObjects()) {
    const auto* control = o->GetComponent<platform::Selectable>();
    if (!control || !o->activeInHierarchy() || !control->isActiveAndEnabled()) continue;
    bool world = false;
    if (!OnCanvas(*o, screen, world)) continue;
    if (!world && !control->IsInteractable()) continue;
    if (!platform::EffectiveGroupState(*o).blocksRaycasts) continue;
    const std::string path = PathOf(*o);
    const auto it = ui.find(path);
    const bool must = path == mustShow;
    // For a world control a missing rectangle matters only when it is the one that must show. A
    // screen control that got this far can be tapped, so it should have one.
    if (it == ui.end() || !it->second->contains("rect")) {
      if (must) faults.push_back(path + ": not on the screen");
      if (!world) faults.push_back(path + ": no rectangle in the dump");
      continue;
    }
    mustShowSeen = mustShowSeen || must;
    const Rect r = RectOf(*it->second);
    const bool inside = r.x >= -0.5f && r.y >= -0.5f && r.max().x <= screen.x + 0.5f && r.max().y <= screen.y + 0.5f;
    // Behind a modal's veil: put away, as meant.
    std::string other;
    if (FirstAt(engine, screen, r.center(), *control, other) == Meets::Veil) continue;
    if ((!world || must) && !inside)
      faults.push_back(path + ": reaches off the screen (" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " +
                       std::to_string(r.width) + " x " + std::to_string(r.height) + ")");
    // The first point where something else takes the touch, if any.
    [&] {
      // Nine points set in from the edges: a rectangle 200 wide at x 100 is probed at x 130, 200
      // and 270. Points off the screen are skipped, and the first covered one ends the search, so
      // a control gets at most one such line.
      for (const float fy : {0.15f, 0.5f, 0.85f})
        for (const float fx : {0.15f, 0.5f, 0.85f}) {
          const Vec2 p = platform::PointAt(r, {fx, fy});
          if (p.x < 0 || p.y < 0 || p.x > screen.x || p.y > screen.y) continue;
          // FirstAt leaves the name alone when it meets nothing, so one left by the centre probe
          // above would otherwise be reported here.
          other.clear();
          const Meets m = FirstAt(engine, screen, p, *control, other);
          if (m == Meets::Own) continue;
          faults.push_back(path + ": under " +
                           (m == Meets::Veil ? "a veil" : other.empty() ? "nothing it owns" : other));
          return;
        }
    }();
  }
  if (!mustShowSeen) faults.push_back(mustShow + ": not on the screen");
  return faults;
}

}  // namespace tests
