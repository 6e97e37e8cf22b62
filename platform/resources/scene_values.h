#pragma once
// A scene's tuning values: the data asset "scenes/<Scene>". Its sections are
// named by component class or template ("Player", "BoatWeak") and hold values
// by the field's name in code; the file, or a component's table, holds every
// default the game ships with. The run's overrides (NAME.FIELD=VALUE)
// replace single values each time a scene's values are loaded, so a recipe
// that loads them before building sees the overridden values.
//
// A value written with a decimal point is a number, one without is a whole
// number: overrides keep that kind, so floats are written 10.0 in the files.
// A section whose fields are a component's has a table of them (tuning_table.h):
// the file holds only what differs from the defaults, and the table gives
// the defaults and ranges. Any other section lists the range of every number
// it holds under "ranges" ("field": [min, max], "*" for the fields without
// their own; for a list of numbers the range of each): an override outside
// it is refused.
//
// Reading a value that is missing or of the wrong kind logs an error naming
// "Scene.Section.field" and leaves the field as it was: broken content shows
// up in the log without stopping the frame loop.

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.h"
#include "platform/math/color.h"

namespace platform {

// A malformed override, or one that names no known value.
class SceneValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// NAME.FIELD=VALUE, as given on the command line. The value stays text until
// it is checked against the kind of the value it replaces.
struct SceneOverride {
  std::string section, field, text;
};

// Splits "NAME.FIELD=VALUE"; throws SceneValueError when a part is missing.
SceneOverride ParseSceneOverride(std::string_view text);

namespace scene_values_detail {
// Each returns false when `j` is not of the kind `out` needs.
bool Convert(const nlohmann::json& j, int& out);
bool Convert(const nlohmann::json& j, float& out);
bool Convert(const nlohmann::json& j, double& out);
bool Convert(const nlohmann::json& j, bool& out);
bool Convert(const nlohmann::json& j, std::string& out);
bool Convert(const nlohmann::json& j, Vec2& out);
bool Convert(const nlohmann::json& j, Vec3& out);
bool Convert(const nlohmann::json& j, Color& out);
template <class T>
bool Convert(const nlohmann::json& j, std::vector<T>& out) {
  if (!j.is_array()) return false;
  std::vector<T> values(j.size());
  for (size_t i = 0; i < j.size(); ++i)
    if (!Convert(j[i], values[i])) return false;
  out = std::move(values);
  return true;
}
void LogBad(std::string_view where, std::string_view what);
}  // namespace scene_values_detail

class SceneSection {
 public:
  const std::string& scene() const { return scene_; }
  const std::string& name() const { return name_; }
  // "Scene.Section.field", as errors name it.
  std::string Where(std::string_view field) const;
  bool Has(std::string_view field) const { return values_->contains(field); }
  // True when one of the run's overrides set this field.
  bool Overridden(std::string_view field) const;

  // Sets `out` from the field. Logs an error and returns false, leaving `out`
  // alone, when the field is missing or of the wrong kind.
  template <class T>
  bool Read(std::string_view field, T& out) const {
    const auto it = values_->find(field);
    if (it == values_->end()) {
      scene_values_detail::LogBad(Where(field), "missing");
      return false;
    }
    if (!scene_values_detail::Convert(*it, out)) {
      scene_values_detail::LogBad(Where(field), "has the wrong kind of value: " + it->dump());
      return false;
    }
    return true;
  }
  // Sets `out` from a field that holds a name, through `parse`, which throws
  // `Error` (saying which names it knows) for a name it does not know.
  template <class Error, class T, class Parse>
  bool ReadNamed(std::string_view field, T& out, Parse parse) const {
    std::string name;
    if (!Read(field, name)) return false;
    try {
      out = parse(name);
      return true;
    } catch (const Error& e) {
      scene_values_detail::LogBad(Where(field), e.what());
      return false;
    }
  }
  // The field's value, or `fallback` (with the error logged).
  template <class T>
  T Get(std::string_view field, T fallback) const {
    Read(field, fallback);
    return fallback;
  }
  const nlohmann::json& json() const { return *values_; }

 private:
  friend class SceneValues;
  SceneSection(std::string scene, std::string name, const nlohmann::json* values,
               const std::vector<std::string>* overridden)
      : scene_(std::move(scene)), name_(std::move(name)), values_(values), overridden_(overridden) {}

  std::string scene_, name_;
  // Both owned by the SceneValues it came from.
  const nlohmann::json* values_;
  const std::vector<std::string>* overridden_;
};

// A field of a registered table: its name, its default as the data writes
// it, and its range ([min, max], or null for a value that has none).
struct TuneField {
  std::string name;
  nlohmann::json fallback, range;
};

// A table of a component's tunable fields (see tuning_table.h), without its type.
class TuningTableView {
 public:
  virtual ~TuningTableView() = default;
  virtual std::string_view part() const = 0;
  virtual std::vector<TuneField> Fields() const = 0;
};

class SceneValues {
 public:
  // Reads "scenes/<scene>" and applies the run's overrides for it. A missing
  // or malformed file is logged and gives no sections.
  static SceneValues Load(std::string_view scene);
  // Values from memory (tests, tools); the run's overrides apply as well.
  static SceneValues FromJson(std::string scene, nlohmann::json values);

  const std::string& scene() const { return scene_; }
  bool HasSection(std::string_view name) const;
  // The section by name; an absent one is logged once here and reads as
  // empty. Valid while this SceneValues lives.
  SceneSection Section(std::string_view name) const;
  std::vector<std::string> SectionNames() const;
  const nlohmann::json& json() const { return values_; }

  // Every value an override may replace, as "Section.field" and its current
  // value: numbers, booleans, strings and arrays of numbers.
  std::vector<std::pair<std::string, nlohmann::json>> Tunables() const;

  // Sets a component's fields from the section through its table.
  template <class F>
  static void Apply(const SceneSection& section, F& fields) {
    F::Tuning().Apply(section, fields);
  }

  // ---- Tables ----
  // The section `section` of scene `scene` sets the fields of `table`: when
  // the scene is loaded, each field the file leaves out takes the table's
  // default and its range comes from the table, so that overrides, their
  // checks and the listing see them. Registering the same table twice is
  // harmless; `table` must outlive the program's use of scene values. A
  // `section` ending in '*' stands for every section whose name starts with
  // the rest ("AirPath*").
  static void RegisterTable(const std::string& scene, const std::string& section, const TuningTableView& table);
  // The tables registered for a section, in registration order.
  static std::vector<const TuningTableView*> Tables(std::string_view scene, std::string_view section);
  // The section names registered for `scene`, as registered.
  static std::vector<std::string> TabledSections(std::string_view scene);

  // ---- The run's overrides ----
  // Checks each override against the scene data files under the asset
  // folder's "scenes/" and keeps them for the rest of the run. Throws
  // SceneValueError naming the known sections (unknown NAME), the section's
  // fields (unknown FIELD), the kind expected (wrong VALUE: a whole number
  // must fit 32 bits, a number a float) or the field's range. On a throw,
  // the overrides in force are left unchanged.
  static void SetOverrides(const std::vector<SceneOverride>& overrides);
  static void ClearOverrides();
  // The scene names that have a data file under "scenes/".
  static std::vector<std::string> KnownScenes();

 private:
  SceneValues(std::string scene, nlohmann::json values);
  void ApplyOverrides();

  std::string scene_;
  nlohmann::json values_;
  std::vector<std::string> overridden_;  // "Section.field"
};

}  // namespace platform
