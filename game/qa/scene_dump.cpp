/*
 * Builds a JSON picture of the running scene, with its settings and each object's path,
 * components, position and UI state, and writes it to a file. DumpScene gathers it all through the
 * helpers above it, and WriteSceneDump only prints the result. The ordered JSON type keeps keys in
 * the order they are added, so rearranging the assignments changes the output.
 */
#include "game/qa/scene_dump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "game/qa/settings_keys.h"
#include "platform/files/line_file.h"
#include "game/qa/shortest_float.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tree.h"
#include "platform/ui/toggle.h"

namespace tarnfell::qa {
namespace {

using Json = nlohmann::ordered_json;

// A float put straight into the JSON widens to a double, and 0.1f would then print as
// 0.10000000149011612.
double F(float v) { return ShortestFloat(v); }
Json Vec(const platform::Vec3& v) { return Json::array({F(v.x), F(v.y), F(v.z)}); }
Json Rgba(const platform::Color& c) { return Json::array({F(c.r), F(c.g), F(c.b), F(c.a)}); }

std::string Path(const platform::GameObject& o) {
  std::string path = o.name();
  // Climbs to the root, putting each parent in front: a Label in Panel in Canvas gives
  // "Canvas/Panel/Label". Siblings of the same name share a path, so it is no unique key.
  for (const platform::Transform* t = o.transform().parent(); t; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

// A world-space UI rectangle on the screen, while any of it is there.
bool WorldRectOnScreen(const platform::UiPlacement& p, const platform::Vec2& screen, platform::Rect& out) {
  if (!platform::ProjectWorldUi(p, out)) return false;
  // A rectangle that only touches the screen's edge still counts as on it.
  return out.max().x >= 0 && out.max().y >= 0 && out.x <= screen.x && out.y <= screen.y;
}

// What a player sees of a UI object; null when it is on no canvas. A
// world-space one has a rect only while some of it is on the screen.
Json Ui(const platform::GameObject& o, const platform::Vec2& screen) {
  platform::UiPlacement placement;
  if (!platform::ResolvePlacement(o, screen, placement) || !placement.canvas) return nullptr;
  platform::Rect r = placement.rect;
  const bool world = placement.canvas->renderMode == platform::RenderMode::WorldSpace;
  Json ui = Json::object();
  // For a world-space canvas the call replaces r with the projected rectangle, so it must come
  // before r is read. When it returns false, "rect" is left out but the other fields are still
  // written.
  if (!world || WorldRectOnScreen(placement, screen, r))
    ui["rect"] = Json::array({F(r.x), F(r.y), F(r.width), F(r.height)});
  if (const auto* text = o.GetComponent<platform::Text>()) ui["text"] = text->text;
  if (const auto* sel = o.GetComponent<platform::Selectable>()) ui["interactable"] = sel->IsInteractable();
  if (const auto* g = o.GetComponent<platform::Graphic>()) ui["color"] = Rgba(g->color);
  if (const auto* image = o.GetComponent<platform::Image>(); image && image->type == platform::Image::Type::Filled)
    ui["fill"] = F(image->fill());
  if (const auto* slider = o.GetComponent<platform::Slider>()) ui["value"] = F(slider->value());
  if (const auto* toggle = o.GetComponent<platform::Toggle>()) ui["on"] = toggle->isOn();
  return ui;
}

Json Settings(const platform::SettingsStore& store) {
  // Entries gathered before a failed read are dropped with this object; the result then holds just
  // "error".
  Json out = Json::object();
  try {
    for (const auto& e : store.Entries()) {
      const SettingKey* k = FindSettingKey(e.key);
      // ReadStored is not called for a sealed key. A key missing from the game's table is shown
      // with its stored value.
      out[DisplayName(e.key)] = (k && k->sealed) ? Json("<sealed>") : Json(ReadStored(store, e));
    }
  } catch (const platform::SettingsError& e) {
    // A store that fails its reads is shown as such, not as empty.
    return Json{{"error", e.what()}};
  }
  return out;
}

}  // namespace

std::string ComponentClassName(const platform::Component& component) {
  // typeid on a reference gives the object's actual class, not Component.
  const char* mangled = typeid(component).name();
  int status = 0;
  // __cxa_demangle returns memory from malloc, hence std::free as the deleter. If it fails, the
  // mangled name is used instead.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Only the namespace before the class, not inside template arguments.
  const size_t open = name.find('<');
  // Searching back from the first '<' turns "a::Pool<b::Shot>" into "Pool<b::Shot>"; searching
  // from the end would leave "Shot>".
  const size_t colon = name.rfind("::", open == std::string::npos ? std::string::npos : open);
  if (colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

Json DumpScene(const platform::Engine& engine, const platform::SettingsStore& settings) {
  Json dump;
  dump["scene"] = engine.activeScene().name;
  dump["frame"] = engine.frameCount();
  dump["time_scale"] = F(engine.timeScale());
  const platform::Camera* cam = platform::Camera::main();
  // Without a main camera "fov" is null, so the key is there either way.
  dump["camera"] = {{"fov", cam ? Json(F(cam->fieldOfView)) : Json(nullptr)}};
  dump["settings"] = Settings(settings);
  const platform::Vec2 screen(static_cast<float>(platform::Screen::width()),
                              static_cast<float>(platform::Screen::height()));
  Json objects = Json::array();
  for (const platform::GameObject* o : engine.AllObjects()) {
    Json j;
    j["path"] = Path(*o);
    j["active"] = o->activeInHierarchy();
    Json components = Json::array();
    for (const auto& c : o->components())
      if (c->alive()) components.push_back(ComponentClassName(*c));
    j["components"] = std::move(components);
    j["position"] = Vec(o->transform().position());
    // Ui gives null for an object on no canvas, and "ui" is then left out.
    if (Json ui = Ui(*o, screen); !ui.is_null()) j["ui"] = std::move(ui);
    objects.push_back(std::move(j));
  }
  dump["objects"] = std::move(objects);
  return dump;
}

bool WriteSceneDump(const platform::Engine& engine, const platform::SettingsStore& settings,
                    const std::filesystem::path& file, std::string& error) {
  platform::LineFile out;
  if (out.Open(file)) {
    // Names and texts may hold bytes that are not UTF-8; they are replaced, where the default
    // handler would throw halfway through the dump.
    out.stream() << DumpScene(engine, settings).dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    out.Close();
  }
  // Asked after Close, so that an error met only on closing can still be reported. `error` is
  // written only when the result is false.
  if (!out.failed()) return true;
  error = out.error();
  return false;
}

}  // namespace tarnfell::qa
