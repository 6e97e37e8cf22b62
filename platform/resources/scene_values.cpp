/*
 * Builds the values of a scene in layers: its JSON file, then defaults and ranges from registered
 * tuning tables, then overrides given as text. SetOverrides checks the overrides against all known
 * scenes and stores them converted; each SceneValues copies in those that fit it when it is
 * constructed. Tables must therefore be registered before overrides are set, and both must be in
 * place before a scene is loaded. The override list and the table list each have their own mutex,
 * and no function here holds both at once.
 */
#include "platform/resources/scene_values.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <mutex>

#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "platform/resources/tuning_table.h"

namespace platform {

using Json = nlohmann::json;

namespace {

// Reserved key within a section: an object that maps a field name, or "*" for the rest, to [low,
// high]. Being an object, it is not tunable itself.
constexpr std::string_view kRangesKey = "ranges";

std::mutex g_mutex;
std::vector<std::pair<SceneOverride, Json>> g_overrides;  // with the value converted

// The table is held by address and not owned, so it must outlive its entry in the list.
struct Registered {
  std::string scene, section;
  const TuningTableView* table;
};
std::mutex g_tablesMutex;
// A function-local static is built on first use, so a registration made during static
// initialisation already finds the list.
std::vector<Registered>& TablesList() {
  static std::vector<Registered> tables;
  return tables;
}

// A registered section name matches itself, or with a final '*' every
// section that starts with what comes before it.
bool Matches(std::string_view registered, std::string_view section) {
  // "Gun*" matches "Gun" and "GunRack", and a lone "*" matches every section. A section shorter
  // than the prefix compares unequal, since substr stops at its end. A '*' anywhere but at the end
  // is an ordinary character.
  if (!registered.empty() && registered.back() == '*')
    return section.substr(0, registered.size() - 1) == registered.substr(0, registered.size() - 1);
  return registered == section;
}

// Gives each tabled section of the scene's values its defaults and ranges.
void FillFromTables(std::string_view scene, Json& values) {
  std::lock_guard lock(g_tablesMutex);
  for (const Registered& r : TablesList()) {
    if (r.scene != scene) continue;
    // Only sections already present are filled; a table never adds a section the scene lacks.
    for (auto section = values.begin(); section != values.end(); ++section) {
      if (!section->is_object() || !Matches(r.section, section.key())) continue;
      for (TuneField& f : r.table->Fields()) {
        // A value from the file wins over the default. When several tables name the same field,
        // the first one registered supplies it, because the field exists from then on.
        if (!section->contains(f.name)) (*section)[f.name] = std::move(f.fallback);
        // Ranges go the other way: a table's range replaces one from the file, and the last
        // matching table wins.
        if (!f.range.is_null()) (*section)[kRangesKey][f.name] = std::move(f.range);
      }
    }
  }
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The number must take up the whole text apart from blanks around it: "12" passes, "12px" does
// not, and "1.5" fails when an integer is wanted. On failure `out` is left as it was.
bool ParseNumber(std::string_view text, Json& out, bool integer) {
  text = Trim(text);
  if (text.empty()) return false;
  // The game reads whole numbers as 32-bit ints and numbers as floats: a
  // value that does not fit is of the wrong kind.
  if (integer) {
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < INT32_MIN || v > INT32_MAX) return false;
    out = v;
    return true;
  }
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars accepts "inf" and "nan", so finiteness is tested separately. 1e39 is a valid double
  // but exceeds FLT_MAX (about 3.4e38) and is refused.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || std::fabs(v) > FLT_MAX)
    return false;
  out = v;
  return true;
}

std::string KindName(const Json& j) {
  if (j.is_boolean()) return "true or false";
  // Must come before the general number test, which is true for integers as well.
  if (j.is_number_integer()) return "a whole number (32-bit)";
  if (j.is_number()) return "a number (32-bit float)";
  if (j.is_string()) return "a string";
  if (j.is_array())
    return std::to_string(j.size()) + " comma-separated " +
           (std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number_integer(); }) ? "whole numbers"
                                                                                                 : "numbers");
  return "a value that cannot be overridden";
}

// An empty array is refused because it has no entry to tell what kind of values, or how many, an
// override should hold.
bool Tunable(const Json& j) {
  if (j.is_number() || j.is_boolean() || j.is_string()) return true;
  if (!j.is_array() || j.empty()) return false;
  return std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); });
}

// The override's text read as the kind of value it replaces.
bool ConvertText(std::string_view text, const Json& current, Json& out) {
  if (current.is_boolean()) {
    const std::string_view t = Trim(text);
    if (t != "true" && t != "false") return false;
    out = t == "true";
    return true;
  }
  if (current.is_number()) return ParseNumber(text, out, current.is_number_integer());
  if (current.is_string()) {
    // Strings are taken untrimmed, so blanks after the '=' become part of the value.
    out = std::string(text);
    return true;
  }
  if (!Tunable(current)) return false;
  // An array is of whole numbers only when every entry is one (a colour
  // written [1, 0.5, 0.25] takes fractions in every slot).
  const bool integers =
      std::all_of(current.begin(), current.end(), [](const Json& e) { return e.is_number_integer(); });
  Json values = Json::array();
  size_t start = 0;
  for (size_t i = 0;; ++i) {
    // The loop also visits the position just past the end, which closes the last entry without a
    // comma: "1, 0.5,2" gives "1", " 0.5" and "2". A trailing comma leaves an empty last piece and
    // fails.
    if (i == text.size() || text[i] == ',') {
      Json v;
      const size_t k = values.size();
      // Tested before parsing, so a surplus entry ends the conversion at once. Too few entries are
      // caught after the loop.
      if (k >= current.size() || !ParseNumber(text.substr(start, i - start), v, integers))
        return false;
      values.push_back(v);
      start = i + 1;
      if (i == text.size()) break;
    }
  }
  if (values.size() != current.size()) return false;
  out = std::move(values);
  return true;
}

// The range the section gives the field (its own, else the section's "*"),
// or null when it gives none.
const Json* RangeOf(const Json& section, const std::string& field) {
  const auto ranges = section.find(kRangesKey);
  if (ranges == section.end() || !ranges->is_object()) return nullptr;
  // The field's own entry is tried first, so it hides the "*" entry even when it is malformed. The
  // returned pointer refers into `section`.
  for (const std::string& key : {field, std::string("*")}) {
    const auto r = ranges->find(key);
    if (r != ranges->end()) return &*r;
  }
  return nullptr;
}

// Why `value` is outside the field's range, or empty. Only numbers have ranges.
std::string OutOfRange(const Json& section, const std::string& name, const std::string& field, const Json& value,
                       const std::string& scene) {
  // Strings and booleans pass without a range. A number without a well-formed [low, high] pair is
  // refused rather than let through.
  if (!value.is_number() && !value.is_array()) return {};
  const Json* range = RangeOf(section, field);
  if (!range || !range->is_array() || range->size() != 2 || !(*range)[0].is_number() || !(*range)[1].is_number())
    return name + " has no range in scenes/" + scene + " (its section's \"" + std::string(kRangesKey) +
           "\"), so it cannot be tuned";
  const double lo = (*range)[0].get<double>(), hi = (*range)[1].get<double>();
  // A single number is wrapped in an array so that one loop serves both cases. Every entry is held
  // to the same inclusive bounds: with [0, 1], 1 passes and 1.5 is reported.
  for (const Json& v : value.is_array() ? value : Json::array({value}))
    if (v.get<double>() < lo || v.get<double>() > hi)
      return "value " + v.dump() + " for " + name + " is out of its range [" + (*range)[0].dump() + ", " +
             (*range)[1].dump() + "]";
  return {};
}

std::string JoinNames(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "(none)" : out;
}

// A failure is logged and gives an empty object instead of an exception, so the scene is still
// built, but with no sections and so nothing for tables or overrides to act on.
Json LoadSceneFile(std::string_view scene) {
  const std::string path = "scenes/" + std::string(scene);
  try {
    Json j = Resources::LoadJson(path);
    if (!j.is_object()) {
      Log::Error("scene values \"" + path + "\": not a JSON object; no values read");
      return Json::object();
    }
    return j;
  } catch (const ResourceError& e) {
    Log::Error(std::string("scene values: ") + e.what());
    return Json::object();
  }
}

}  // namespace

// Splits at the first '=' and then at the first '.' before it, so both characters may appear again
// later: "A.b.c=x=1" gives section "A", field "b.c" and text "x=1". Only the outer blanks of the
// name are trimmed; the value is kept as written for ConvertText to interpret.
SceneOverride ParseSceneOverride(std::string_view text) {
  const size_t eq = text.find('=');
  if (eq == std::string_view::npos)
    throw SceneValueError("override \"" + std::string(text) + "\": expected NAME.FIELD=VALUE");
  const std::string_view key = Trim(text.substr(0, eq));
  const size_t dot = key.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == key.size())
    throw SceneValueError("override \"" + std::string(text) + "\": expected NAME.FIELD=VALUE");
  return {std::string(key.substr(0, dot)), std::string(key.substr(dot + 1)), std::string(text.substr(eq + 1))};
}

namespace scene_values_detail {

// The Convert overloads return false for the wrong kind and leave `out` untouched, so a default
// already in it survives. A value written 2.0 is not an integer here and is refused.
bool Convert(const Json& j, int& out) {
  if (!j.is_number_integer()) return false;
  const auto v = j.get<long long>();
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}
// Whole numbers are accepted too, so 3 reads as 3.0.
bool Convert(const Json& j, float& out) {
  if (!j.is_number()) return false;
  out = j.get<float>();
  return true;
}
bool Convert(const Json& j, double& out) {
  if (!j.is_number()) return false;
  out = j.get<double>();
  return true;
}
bool Convert(const Json& j, bool& out) {
  if (!j.is_boolean()) return false;
  out = j.get<bool>();
  return true;
}
bool Convert(const Json& j, std::string& out) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}
namespace {
// Accepts from `minimum` to N entries and leaves the slots beyond the array's length alone. A
// failure may leave `v` partly written, which is why callers copy it out only on success.
template <size_t N>
bool Floats(const Json& j, float (&v)[N], size_t minimum = N) {
  if (!j.is_array() || j.size() < minimum || j.size() > N) return false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    v[i] = j[i].get<float>();
  }
  return true;
}
}  // namespace
bool Convert(const Json& j, Vec2& out) {
  float v[2];
  if (!Floats(j, v)) return false;
  out = {v[0], v[1]};
  return true;
}
bool Convert(const Json& j, Vec3& out) {
  float v[3];
  if (!Floats(j, v)) return false;
  out = {v[0], v[1], v[2]};
  return true;
}
bool Convert(const Json& j, Color& out) {
  // Alpha starts at 1, so a colour of three entries is opaque.
  float v[4] = {0, 0, 0, 1};
  if (!Floats(j, v, 3)) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

void LogBad(std::string_view where, std::string_view what) {
  Log::Error("scene values: " + std::string(where) + " " + std::string(what));
}

}  // namespace scene_values_detail

// The key has the same "section.field" form that ApplyOverrides records. The list belongs to the
// SceneValues that made this section, which must still be alive.
bool SceneSection::Overridden(std::string_view field) const {
  const std::string key = name_ + "." + std::string(field);
  return std::find(overridden_->begin(), overridden_->end(), key) != overridden_->end();
}

std::string SceneSection::Where(std::string_view field) const {
  return scene_ + "." + name_ + "." + std::string(field);
}

SceneValues::SceneValues(std::string scene, Json values) : scene_(std::move(scene)), values_(std::move(values)) {
  if (!values_.is_object()) values_ = Json::object();
  // Defaults go in before the overrides, because an override replaces only a field that exists; in
  // the other order, a field known only from a table would be missed.
  FillFromTables(scene_, values_);
  ApplyOverrides();
}

SceneValues SceneValues::Load(std::string_view scene) {
  return SceneValues(std::string(scene), LoadSceneFile(scene));
}

// Values passed in directly get the same table defaults and overrides as those from a file.
SceneValues SceneValues::FromJson(std::string scene, Json values) {
  return SceneValues(std::move(scene), std::move(values));
}

void SceneValues::ApplyOverrides() {
  std::lock_guard lock(g_mutex);
  for (const auto& [o, value] : g_overrides) {
    auto section = values_.find(o.section);
    // An override names no scene, so one that this scene has no field for is skipped without a
    // message. Overrides apply in list order, so the last one for a field wins.
    if (section == values_.end() || !section->is_object() || !section->contains(o.field)) continue;
    (*section)[o.field] = value;
    overridden_.push_back(o.section + "." + o.field);
  }
}

bool SceneValues::HasSection(std::string_view name) const {
  const auto it = values_.find(name);
  return it != values_.end() && it->is_object();
}

SceneSection SceneValues::Section(std::string_view name) const {
  // Static, so the address handed to a section stays valid after the call returns.
  static const Json empty = Json::object();
  const auto it = values_.find(name);
  if (it == values_.end() || !it->is_object()) {
    scene_values_detail::LogBad(scene_ + "." + std::string(name), "is not a section of the scene's values");
    return SceneSection(scene_, std::string(name), &empty, &overridden_);
  }
  return SceneSection(scene_, std::string(name), &*it, &overridden_);
}

std::vector<std::string> SceneValues::SectionNames() const {
  std::vector<std::string> names;
  for (auto it = values_.begin(); it != values_.end(); ++it)
    if (it->is_object()) names.push_back(it.key());
  return names;
}

// Reads the values after defaults and overrides, under the NAME.FIELD names that
// ParseSceneOverride accepts.
std::vector<std::pair<std::string, Json>> SceneValues::Tunables() const {
  std::vector<std::pair<std::string, Json>> out;
  for (auto s = values_.begin(); s != values_.end(); ++s) {
    if (!s->is_object()) continue;
    for (auto f = s->begin(); f != s->end(); ++f)
      if (Tunable(*f)) out.emplace_back(s.key() + "." + f.key(), *f);
  }
  return out;
}

std::vector<std::string> SceneValues::KnownScenes() {
  std::vector<std::string> scenes;
  std::error_code ec;
  // With the error code, a missing folder gives an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(Resources::Root() / "scenes", ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      scenes.push_back(entry.path().stem().string());
  std::sort(scenes.begin(), scenes.end());
  return scenes;
}

// Replaces the whole list or nothing: any bad override throws before the stored list is touched,
// so the earlier overrides stay in force. SceneValues built before the call keep what they have.
void SceneValues::SetOverrides(const std::vector<SceneOverride>& overrides) {
  std::vector<Json> files;
  const std::vector<std::string> scenes = KnownScenes();
  for (const auto& scene : scenes) {
    files.push_back(LoadSceneFile(scene));
    // Table defaults are filled in here as well, so a field that no file spells out can still be
    // overridden.
    FillFromTables(scene, files.back());
  }
  std::vector<std::pair<SceneOverride, Json>> checked;
  for (const auto& o : overrides) {
    const std::string name = o.section + "." + o.field;
    std::vector<std::string> sections, fields;
    // These point into `files`, which must not change while the overrides are checked.
    const Json* current = nullptr;
    const Json* section = nullptr;
    std::string scene;
    for (size_t i = 0; i < files.size(); ++i)
      for (auto s = files[i].begin(); s != files[i].end(); ++s) {
        if (!s->is_object()) continue;
        sections.push_back(s.key());
        if (s.key() != o.section) continue;
        for (auto f = s->begin(); f != s->end(); ++f)
          if (Tunable(*f)) fields.push_back(f.key());
        // The first scene in sorted order that has the field decides the kind and range for all
        // scenes. The loop still runs on, to gather names for the error messages.
        if (!current && s->contains(o.field)) {
          current = &(*s)[o.field];
          section = &*s;
          scene = scenes[i];
        }
      }
    if (std::find(sections.begin(), sections.end(), o.section) == sections.end())
      throw SceneValueError("unknown name \"" + o.section + "\" in " + name + "; known names: " + JoinNames(sections));
    // A field that exists but holds something untunable, such as an object or a list of strings,
    // is reported as unknown too.
    if (!current || !Tunable(*current))
      throw SceneValueError("unknown field \"" + o.field + "\" of " + o.section + "; known fields: " +
                            JoinNames(fields));
    Json value;
    if (!ConvertText(o.text, *current, value))
      throw SceneValueError("bad value \"" + o.text + "\" for " + name + ": expected " + KindName(*current));
    if (const std::string why = OutOfRange(*section, name, o.field, value, scene); !why.empty())
      throw SceneValueError(why);
    checked.emplace_back(o, std::move(value));
  }
  // Locked only for the swap, so scenes can be built while files are read and checked.
  std::lock_guard lock(g_mutex);
  g_overrides = std::move(checked);
}

// Registering the same table again for the same scene and section does nothing. Tables are
// compared by address, and their order decides which default and range win in FillFromTables.
void SceneValues::RegisterTable(const std::string& scene, const std::string& section, const TuningTableView& table) {
  std::lock_guard lock(g_tablesMutex);
  for (const Registered& r : TablesList())
    if (r.scene == scene && r.section == section && r.table == &table) return;
  TablesList().push_back({scene, section, &table});
}

std::vector<const TuningTableView*> SceneValues::Tables(std::string_view scene, std::string_view section) {
  std::lock_guard lock(g_tablesMutex);
  std::vector<const TuningTableView*> out;
  for (const Registered& r : TablesList())
    if (r.scene == scene && Matches(r.section, section)) out.push_back(r.table);
  return out;
}

// Gives the names as registered, with any final '*' kept, once each and in order of registration.
std::vector<std::string> SceneValues::TabledSections(std::string_view scene) {
  std::lock_guard lock(g_tablesMutex);
  std::vector<std::string> out;
  for (const Registered& r : TablesList())
    if (r.scene == scene && std::find(out.begin(), out.end(), r.section) == out.end()) out.push_back(r.section);
  return out;
}

namespace tuning_detail {

Json Bound(double v) {
  // Whole bounds become integers, so messages show 10 and not 10.0, while 0.5 stays a double.
  // Below 1e15 a double holds whole numbers exactly and the cast cannot overflow; infinities fail
  // the test and are returned unchanged.
  if (v == std::floor(v) && std::fabs(v) < 1e15) return static_cast<long long>(v);
  return v;
}
Json Value(int v) { return v; }
Json Value(float v) {
  char text[32];
  // Goes through the shortest text that identifies the float, so 0.1f is stored as 0.1 and not as
  // 0.10000000149011612. 2.0f becomes the text "2" but is parsed as a double, so an override of
  // that field may still have a fraction.
  const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  double d = v;
  if (ec == std::errc()) std::from_chars(text, end, d);
  return d;
}
Json Value(bool v) { return v; }
Json Value(const std::string& v) { return v; }
Json Value(const Vec2& v) { return Json::array({Value(v.x), Value(v.y)}); }
Json Value(const Vec3& v) { return Json::array({Value(v.x), Value(v.y), Value(v.z)}); }
// Alpha is always written, so overriding a colour that comes from a table takes four numbers,
// whereas one written with three in a file takes three.
Json Value(const Color& v) { return Json::array({Value(v.r), Value(v.g), Value(v.b), Value(v.a)}); }
Json Value(const std::vector<std::string>& v) { return v; }
Json Value(const std::vector<int>& v) { return v; }
// Gives an array of arrays, which Tunable refuses, so a list of points can have a default but
// cannot be overridden.
Json Value(const std::vector<Vec3>& v) {
  Json out = Json::array();
  for (const Vec3& p : v) out.push_back(Value(p));
  return out;
}
Json Value(const std::vector<Color>& v) {
  Json out = Json::array();
  for (const Color& c : v) out.push_back(Value(c));
  return out;
}

}  // namespace tuning_detail

// Affects only SceneValues built afterwards, since existing ones hold their own copies.
void SceneValues::ClearOverrides() {
  std::lock_guard lock(g_mutex);
  g_overrides.clear();
}

}  // namespace platform
