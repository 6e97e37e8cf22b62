/*
 * Fills an AutopilotStyle from a JSON object, refusing it at the first value that is missing, of
 * the wrong kind or out of range. Load fetches the asset and hands it to FromJson, which reads the
 * fields one after another through a single Reader, so an error names the first bad field in that
 * order. Keys that no Read asks for are passed over.
 */
#include "game/qa/autopilot_style.h"

#include <cmath>
#include <string>
#include <type_traits>

#include "platform/resources/resources.h"

namespace tarnfell::qa {
namespace {

class Reader {
 public:
  Reader(const nlohmann::json& j, std::string_view path) : j_(j), path_(path) {
    if (!j_.is_object()) Fail("", "expected an object of the autopilot's values");
  }
  // A value in [lo, hi]: a whole number for ints.
  template <class T>
  void Read(const char* field, T& out, double lo, double hi) const {
    const auto it = j_.find(field);
    if (it == j_.end()) Fail(field, "missing");
    const bool whole = std::is_integral_v<T>;
    // A float field takes 5 as well as 5.5, but an int field refuses even 5.0, which the JSON
    // library keeps as a floating-point number.
    if (whole ? !it->is_number_integer() : !it->is_number())
      Fail(field, std::string("expected ") + (whole ? "a whole number" : "a number") + ", got " + it->dump());
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi)
      Fail(field, it->dump() + " is out of range [" + Number(lo) + ", " + Number(hi) + "]");
    out = static_cast<T>(v);
  }

 private:
  static std::string Number(double v) {
    // to_string gives six decimals: 600 goes from "600.000000" through "600." to "600", and 0.01
    // ends as "0.01".
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  }
  [[noreturn]] void Fail(std::string_view field, const std::string& what) const {
    throw platform::ResourceError(std::string(path_), field.empty() ? what : std::string(field) + ": " + what,
                                  platform::ResourceError::Kind::WrongShape);
  }
  // Only a reference and a view are held, so the JSON and the path must outlive the Reader.
  const nlohmann::json& j_;
  std::string_view path_;
};

}  // namespace

AutopilotStyle AutopilotStyle::FromJson(const nlohmann::json& j, std::string_view path) {
  const Reader r(j, path);
  // The fields have no defaults, so s is uninitialised here and a new field needs its own Read
  // below.
  AutopilotStyle s;
  r.Read("noticeFrames", s.noticeFrames, 0, 600);
  r.Read("maxDragPerFrame", s.maxDragPerFrame, 0.1, 1000);
  r.Read("aimGain", s.aimGain, 0.01, 1);
  r.Read("edgeMargin", s.edgeMargin, 0, 1000);
  r.Read("reticleSlack", s.reticleSlack, 0.01, 1);
  r.Read("rememberFrames", s.rememberFrames, 0, 6000);
  // Longer than half a second is no longer watching the game.
  r.Read("lookInterval", s.lookInterval, 0, 0.5);
  r.Read("followMotion", s.followMotion, 0, 1);
  return s;
}

AutopilotStyle AutopilotStyle::Load() {
  constexpr std::string_view kPath = "qa/Autopilot";
  return FromJson(platform::Resources::LoadJson(kPath), kPath);
}

}  // namespace tarnfell::qa
