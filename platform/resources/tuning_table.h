#pragma once
// A component's tunable fields, listed once beside the component: each field's name in
// the scene data, its member and the range an override must keep to. The
// fields sit in a plain struct whose initialisers are the defaults, so the
// default is written once, in the component's header; a scene's data section holds
// only what differs from it, and the defaults and ranges are read from here
// when the section is loaded (see SceneValues::RegisterTable).

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/math/math.h"
#include "platform/math/color.h"
#include "platform/resources/scene_values.h"

namespace platform {

// The closed range of a number, or of each number of a list.
struct TuneRange {
  double min, max;
};

// A field held as a name in the data (an enum): how to read and write it.
template <class F>
struct TuneNamed {
  bool (*read)(const SceneSection& section, std::string_view field, F& out);
  nlohmann::json (*show)(const F& fields);
};

template <class F>
using TuneMember = std::variant<int F::*, float F::*, bool F::*, std::string F::*, Vec2 F::*, Vec3 F::*,
                                Color F::*, std::vector<std::string> F::*, std::vector<int> F::*,
                                std::vector<Vec3> F::*, std::vector<Color> F::*,
                                TuneNamed<F>>;

template <class F>
struct TuneEntry {
  std::string_view name;
  TuneMember<F> member;
  std::optional<TuneRange> range = std::nullopt;  // numbers only
};

namespace tuning_detail {
// A range's end: a whole number when it is one, as the data writes it.
nlohmann::json Bound(double v);
// A float is written by its shortest text, so that 0.1f shows as 0.1 and
// reads back to the same float; it stays a number with a point.
nlohmann::json Value(int v);
nlohmann::json Value(float v);
nlohmann::json Value(bool v);
nlohmann::json Value(const std::string& v);
nlohmann::json Value(const Vec2& v);
nlohmann::json Value(const Vec3& v);
nlohmann::json Value(const Color& v);
nlohmann::json Value(const std::vector<std::string>& v);
nlohmann::json Value(const std::vector<int>& v);
nlohmann::json Value(const std::vector<Vec3>& v);
nlohmann::json Value(const std::vector<Color>& v);
}  // namespace tuning_detail

// A colour the data writes as three numbers: it shows, and an override
// gives, three; the data may still write four.
template <class F, Color F::*M>
TuneNamed<F> TuneOpaque() {
  return {[](const SceneSection& section, std::string_view field, F& out) { return section.Read(field, out.*M); },
          [](const F& fields) {
            const Color& c = fields.*M;
            return tuning_detail::Value(Vec3(c.r, c.g, c.b));
          }};
}

template <class F>
class TuningTable final : public TuningTableView {
 public:
  TuningTable(std::string_view part, std::initializer_list<TuneEntry<F>> entries) : part_(part), entries_(entries) {}

  // Sets each field the section holds; a value of the wrong kind is logged
  // and leaves the field as it was.
  void Apply(const SceneSection& section, F& fields) const {
    for (const auto& e : entries_) {
      if (!section.Has(e.name)) continue;
      std::visit(
          [&](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, TuneNamed<F>>)
              m.read(section, e.name, fields);
            else
              section.Read(e.name, fields.*m);
          },
          e.member);
    }
  }

  std::string_view part() const override { return part_; }
  std::vector<TuneField> Fields() const override {
    const F defaults{};
    std::vector<TuneField> out;
    for (const auto& e : entries_) {
      TuneField f{std::string(e.name), {}, nlohmann::json()};
      std::visit(
          [&](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, TuneNamed<F>>)
              f.fallback = m.show(defaults);
            else
              f.fallback = tuning_detail::Value(defaults.*m);
          },
          e.member);
      if (e.range)
        f.range = nlohmann::json::array({tuning_detail::Bound(e.range->min), tuning_detail::Bound(e.range->max)});
      out.push_back(std::move(f));
    }
    return out;
  }

 private:
  std::string_view part_;
  std::vector<TuneEntry<F>> entries_;
};

}  // namespace platform
