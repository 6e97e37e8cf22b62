#include "platform/physics/overlap_shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::physics_detail {
namespace {

struct Segment {
  DVec3 from, along;  // from + along * t, t in [0, 1]
};

Segment SegmentOf(const Solid& s) {
  const DVec3 half = s.axes[s.axis] * s.halfHeight;
  return {s.centre - half, half * 2.0};
}

// The least squared distance between two segments.
double SegmentSegment2(const Segment& p, const Segment& q) {
  const DVec3 r = p.from - q.from;
  const double a = glm::dot(p.along, p.along), e = glm::dot(q.along, q.along), f = glm::dot(q.along, r);
  double s = 0, t = 0;
  if (a <= 0 && e <= 0) return glm::dot(r, r);
  if (a <= 0) {
    t = std::clamp(f / e, 0.0, 1.0);
  } else {
    const double c = glm::dot(p.along, r);
    if (e <= 0) {
      s = std::clamp(-c / a, 0.0, 1.0);
    } else {
      const double b = glm::dot(p.along, q.along), denom = a * e - b * b;
      // Parallel segments: any start will do, the clamps below find the rest.
      s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0, 1.0);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0, 1.0);
      }
    }
  }
  const DVec3 gap = (p.from + p.along * s) - (q.from + q.along * t);
  return glm::dot(gap, gap);
}

double PointBox2(const DVec3& p, const DVec3& half) {
  double d2 = 0;
  for (int k = 0; k < 3; ++k) {
    const double out = std::abs(p[k]) - half[k];
    if (out > 0) d2 += out * out;
  }
  return d2;
}

// The least squared distance between a segment and a box centred at the
// origin along the axes. Along the segment the distance squared is convex
// and quadratic between the points where it crosses a face's plane, so the
// least of each piece's own minimum is exact.
double SegmentBox2(const Segment& s, const DVec3& half) {
  double cuts[8] = {0, 1};
  int n = 2;
  for (int k = 0; k < 3; ++k) {
    if (s.along[k] == 0) continue;
    for (double side : {-half[k], half[k]}) {
      const double t = (side - s.from[k]) / s.along[k];
      if (t > 0 && t < 1) cuts[n++] = t;
    }
  }
  std::sort(cuts, cuts + n);
  double best = PointBox2(s.from, half);
  for (int i = 0; i + 1 < n; ++i) {
    const double lo = cuts[i], hi = cuts[i + 1];
    const double mid = 0.5 * (lo + hi);
    double a = 0, b = 0;  // the piece is a t^2 + 2 b t + const
    for (int k = 0; k < 3; ++k) {
      const double x = s.from[k] + s.along[k] * mid;
      if (std::abs(x) <= half[k]) continue;
      const double q = s.from[k] - (x > 0 ? half[k] : -half[k]);
      a += s.along[k] * s.along[k];
      b += q * s.along[k];
    }
    const double t = a > 0 ? std::clamp(-b / a, lo, hi) : hi;
    best = std::min(best, PointBox2(s.from + s.along * t, half));
  }
  return best;
}

bool RoundRound(const Solid& a, const Solid& b) {
  const double reach = a.radius + b.radius;
  return SegmentSegment2(SegmentOf(a), SegmentOf(b)) < reach * reach;
}

bool BoxRound(const Solid& box, const Solid& round) {
  const Segment world = SegmentOf(round);
  Segment local;
  const DVec3 rel = world.from - box.centre;
  for (int k = 0; k < 3; ++k) {
    local.from[k] = glm::dot(box.axes[k], rel);
    local.along[k] = glm::dot(box.axes[k], world.along);
  }
  return SegmentBox2(local, box.half) < round.radius * round.radius;
}

// The separating axis test: the boxes' faces and their edges' crossings.
// Nearly parallel edges make crossings of almost no length, which the
// slack keeps from parting boxes that overlap.
bool BoxBox(const Solid& a, const Solid& b) {
  constexpr double kSlack = 1e-9;
  double r[3][3], absR[3][3], slackR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.axes[i], b.axes[j]);
      absR[i][j] = std::abs(r[i][j]);
      slackR[i][j] = absR[i][j] + kSlack;
    }
  const DVec3 rel = b.centre - a.centre;
  const DVec3 t(glm::dot(rel, a.axes[0]), glm::dot(rel, a.axes[1]), glm::dot(rel, a.axes[2]));
  const DVec3& ha = a.half;
  const DVec3& hb = b.half;
  for (int i = 0; i < 3; ++i) {
    const double rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
    if (std::abs(t[i]) >= ha[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const double ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
    if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >= ra + hb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const double ra = ha[i1] * slackR[i2][j] + ha[i2] * slackR[i1][j];
      const double rb = hb[j1] * slackR[i][j2] + hb[j2] * slackR[i][j1];
      if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) >= ra + rb) return false;
    }
  }
  return true;
}

}  // namespace

bool Overlap(const Solid& a, const Solid& b) {
  if (a.kind == Solid::Kind::Box) return b.kind == Solid::Kind::Box ? BoxBox(a, b) : BoxRound(a, b);
  return b.kind == Solid::Kind::Box ? BoxRound(b, a) : RoundRound(a, b);
}

}  // namespace platform::physics_detail
