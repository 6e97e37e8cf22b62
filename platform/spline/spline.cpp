/*
 * Builds a centripetal Catmull-Rom curve through the given points and addresses it by distance
 * travelled. The constructor drops repeated neighbours, then samples each segment into lengths_, a
 * table of running chord lengths. The distance queries bring the distance into range with Wrap,
 * turn it into a segment and a parameter with Locate, and hand those to Evaluate or Tangent.
 */
#include "platform/spline/spline.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {
namespace {

// Samples per segment for the arc-length table: chords this short differ
// from the curve by well under a thousandth of the segment.
constexpr size_t kSamples = 64;

bool Finite(const Vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Knot spacing of centripetal Catmull-Rom: the square root of the chord.
float Knot(const Vec3& a, const Vec3& b) { return std::sqrt(glm::length(b - a)); }

}  // namespace

Spline::Spline(std::vector<Vec3> points, bool closed) : closed_(closed) {
  for (size_t i = 0; i < points.size(); ++i) {
    if (!Finite(points[i]))
      throw SplineError("spline point " + std::to_string(i) + " is not a finite number");
    // Equal neighbours would give a zero-length segment. The index in the error above counts input
    // points, not kept ones.
    if (points_.empty() || points[i] != points_.back()) points_.push_back(points[i]);
  }
  if (closed_ && points_.size() > 1 && points_.front() == points_.back()) points_.pop_back();
  if (points_.size() < 2)
    throw SplineError("a spline needs at least 2 distinct points, got " +
                      std::to_string(points_.size()));

  const size_t segments = SegmentCount();
  // Entry s * 64 + k holds the distance at sample k of segment s; three segments make 193 entries.
  lengths_.reserve(segments * kSamples + 1);
  lengths_.push_back(0);
  float total = 0;
  for (size_t s = 0; s < segments; ++s) {
    Vec3 prev = Evaluate(s, 0);
    for (size_t k = 1; k <= kSamples; ++k) {
      const Vec3 p = Evaluate(s, static_cast<float>(k) / kSamples);
      total += glm::length(p - prev);
      lengths_.push_back(total);
      prev = p;
    }
  }
}

size_t Spline::SegmentCount() const {
  return closed_ ? points_.size() : points_.size() - 1;
}

Vec3 Spline::Evaluate(size_t segment, float u) const {
  const size_t n = points_.size();
  const Vec3& p1 = points_[segment % n];
  const Vec3& p2 = points_[(segment + 1) % n];
  Vec3 p0, p3;
  if (closed_) {
    // Adding n - 1 rather than subtracting 1 keeps the unsigned index from wrapping at segment 0.
    p0 = points_[(segment + n - 1) % n];
    p3 = points_[(segment + 2) % n];
  } else {
    // Open ends: mirror the neighbour so that the curve leaves the end
    // point heading for the next one.
    p0 = segment == 0 ? 2.0f * p1 - p2 : points_[segment - 1];
    p3 = segment + 2 < n ? points_[segment + 2] : 2.0f * p2 - p1;
  }
  // Barry and Goldman's pyramid form of the Catmull-Rom segment.
  const float t0 = 0;
  const float t1 = t0 + Knot(p0, p1);
  const float t2 = t1 + Knot(p1, p2);
  const float t3 = t2 + Knot(p2, p3);
  const float t = t1 + (t2 - t1) * u;
  const auto mix = [](const Vec3& a, const Vec3& b, float ta, float tb, float tt) {
    // Equal knots would divide by zero.
    return tb == ta ? a : ((tb - tt) * a + (tt - ta) * b) / (tb - ta);
  };
  const Vec3 a1 = mix(p0, p1, t0, t1, t);
  const Vec3 a2 = mix(p1, p2, t1, t2, t);
  const Vec3 a3 = mix(p2, p3, t2, t3, t);
  const Vec3 b1 = mix(a1, a2, t0, t2, t);
  const Vec3 b2 = mix(a2, a3, t1, t3, t);
  return mix(b1, b2, t1, t2, t);
}

float Spline::Wrap(float distance) const {
  const float total = length();
  if (!(total > 0) || !std::isfinite(distance)) return 0;
  if (!closed_) return std::clamp(distance, 0.0f, total);
  float d = std::fmod(distance, total);
  // fmod keeps the sign of the distance: with a length of 10, -3 becomes 7.
  if (d < 0) d += total;
  return d;
}

void Spline::Locate(float distance, size_t& segment, float& u) const {
  // The first sample at or past the distance, and the one before it.
  const auto it = std::lower_bound(lengths_.begin() + 1, lengths_.end(), distance);
  // The search starts at the second entry, so hi is at least 1 and lo exists.
  const size_t hi = std::min(static_cast<size_t>(it - lengths_.begin()), lengths_.size() - 1);
  const size_t lo = hi - 1;
  const float span = lengths_[hi] - lengths_[lo];
  const float f = span > 0 ? (distance - lengths_[lo]) / span : 0;
  // The segment comes from lo, so the very end stays in the last segment with u = 1. A lo of 69
  // with f = 0.5 gives segment 1 and u = 5.5 / 64.
  segment = lo / kSamples;
  u = (static_cast<float>(lo % kSamples) + f) / kSamples;
}

Vec3 Spline::PointAtDistance(float distance) const {
  // Locate needs a filled table, so a spline without points is answered first.
  if (points_.empty()) return Vec3(0);
  size_t segment;
  float u;
  Locate(Wrap(distance), segment, u);
  return Evaluate(segment, u);
}

Vec3 Spline::TangentAtDistance(float distance) const {
  if (points_.empty()) return Vec3(0);
  size_t segment;
  float u;
  Locate(Wrap(distance), segment, u);
  return Tangent(segment, u);
}

Vec3 Spline::Tangent(size_t segment, float u) const {
  constexpr float h = 1e-3f;
  // The step is clamped to the segment, so it is one-sided at the ends; normalizing removes the
  // effect of the shorter step.
  const Vec3 d = Evaluate(segment, std::min(u + h, 1.0f)) - Evaluate(segment, std::max(u - h, 0.0f));
  const float len = glm::length(d);
  return len > 0 ? d / len : Vec3(0);
}

void Spline::PoseAtDistance(float distance, Vec3& point, Vec3& tangent) const {
  if (points_.empty()) {
    point = tangent = Vec3(0);
    return;
  }
  size_t segment;
  float u;
  Locate(Wrap(distance), segment, u);
  point = Evaluate(segment, u);
  tangent = Tangent(segment, u);
}

}  // namespace platform
