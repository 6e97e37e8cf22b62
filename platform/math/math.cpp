#include "platform/math/math.h"

#include "platform/math/functions.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;

float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

// Half of each turn's sine and cosine, as a rotation about an axis takes them.
struct HalfTurn {
  float s, c;
  explicit HalfTurn(float degrees) {
    const float h = degrees * kDeg * 0.5f;
    s = Sin(h);
    c = Cos(h);
  }
  // Large enough that no product below underflows, so that adding the
  // products with zero that the short forms leave out changes no bit.
  bool sizable() const { return std::abs(s) > 1e-10f; }
};

bool PlusZero(float v) { return std::bit_cast<uint32_t>(v) == 0; }

// Rotation by `radians` about a unit axis.
Quat AxisTurn(float radians, const Vec3& unitAxis) {
  const float h = radians * 0.5f;
  const float s = Sin(h);
  return Quat(Cos(h), unitAxis * s);
}

}  // namespace

Quat Euler(const Vec3& d) {
  // Each of the three turns is about one axis, so most terms of the two
  // quaternion products are zeros: the short forms below leave them out
  // where that gives the very bits of the full products (the last line).
  const int zeros = PlusZero(d.x) + PlusZero(d.y) + PlusZero(d.z);
  if (zeros == 3) return Identity();
  if (zeros == 2) {
    const int axis = PlusZero(d.x) ? (PlusZero(d.y) ? 2 : 1) : 0;
    const HalfTurn t(d[axis]);
    if (t.sizable()) return Quat(t.c, axis == 0 ? t.s : 0.0f, axis == 1 ? t.s : 0.0f, axis == 2 ? t.s : 0.0f);
  } else if (zeros == 0) {
    const HalfTurn x(d.x), y(d.y), z(d.z);
    if (x.sizable() && y.sizable() && z.sizable()) {
      const Quat p(y.c * x.c, y.c * x.s, y.s * x.c, -(y.s * x.s));
      return Quat(p.w * z.c - p.z * z.s, p.x * z.c + p.y * z.s, p.y * z.c - p.x * z.s, p.w * z.s + p.z * z.c);
    }
  }
  const Quat qx = AxisTurn(d.x * kDeg, kRight);
  const Quat qy = AxisTurn(d.y * kDeg, kUp);
  const Quat qz = AxisTurn(d.z * kDeg, kForward);
  return qy * qx * qz;
}

Vec3 EulerAngles(const Quat& q) {
  const Mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[col][row]. R = Ry*Rx*Rz, so R(1,2) = -sin(x).
  const float r12 = m[2][1];
  const float sx = std::clamp(-r12, -1.0f, 1.0f);
  float x = Asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = Atan2(m[2][0], m[2][2]);  // R(0,2), R(2,2)
    z = Atan2(m[0][1], m[1][1]);  // R(1,0), R(1,1)
  } else {
    // Gimbal lock: fold roll into yaw.
    z = 0;
    y = Atan2(-m[0][2], m[0][0]);  // -R(2,0), R(0,0)
  }
  return {Wrap360(x / kDeg), Wrap360(y / kDeg), Wrap360(z / kDeg)};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  return AxisTurn(degrees * kDeg, glm::normalize(axis));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  if (glm::dot(forward, forward) < 1e-12f) return Identity();
  const Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-12f) {
    // Forward parallel to up: pick any perpendicular right.
    r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kRight, f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(Mat3(r, u, f)));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  Quat bb = b;
  if (glm::dot(a, b) < 0) bb = -b;
  const float cosAngle = glm::dot(a, bb);
  Quat q;
  if (cosAngle > 1.0f - 1e-6f) {
    // Nearly the same rotation: the sines below would divide zero by zero.
    q = a * (1.0f - t) + bb * t;
  } else {
    const float angle = Acos(cosAngle);
    q = (a * Sin((1.0f - t) * angle) + bb * Sin(t * angle)) / Sin(angle);
  }
  return glm::normalize(q);
}

float Angle(const Quat& a, const Quat& b) {
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return 2.0f * Acos(d) / kDeg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle <= 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 d = target - current;
  const float len = glm::length(d);
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

float WrapAngle(float degrees) {
  float r = Wrap360(degrees);
  return r > 180.0f ? r - 360.0f : r;
}

float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

}  // namespace platform

namespace platform {

float Hypot(float x, float y) {
  // Each square is exact in double; the sum and the root round once each.
  const double dx = x, dy = y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace platform
