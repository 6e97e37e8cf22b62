#pragma once
// Vectors, rotations and the one axis convention used everywhere.
//
// Axes: X right, Y up, Z forward (a left-handed frame, as seen by the camera).
// Euler angles are in degrees, (x pitch, y yaw, z roll), applied roll first,
// then pitch, then yaw: q = Ry * Rx * Rz. A positive yaw turns +Z toward +X; a
// positive pitch tips +Z down toward -Y. Euler angles read back in [0, 360).
//
// The same bits in every build. The game must replay a recording made by one
// build (gcc, glibc) in another (clang, the browser's libc) event for event,
// so whatever feeds play uses only what rounds the same everywhere:
// - + - x /, sqrt, fmod, floor, ceil, trunc, round, nearbyint, remainder,
//   frexp, abs, min, max (and ldexp to a normal result): exact or correctly
//   rounded by IEEE-754, so std:: and glm:: forms (glm::dot, length,
//   normalize, cross, inverse, mat3_cast, quat_cast, mod, radians) are safe;
// - Sin, Cos, Tan, Asin, Acos, Atan, Atan2, Exp, Exp2, Ln, Log2, Pow, Hypot
//   from functions.h, ours, in place of libm's, whose last bits differ
//   between C libraries. Double results are within 1 ulp, Asin and Acos
//   within 1.5; Sin, Cos and Tan lose accuracy (never sameness) past 5e7.
//   Float results are correctly rounded but for rare near-ties;
// - everything in this file: Euler, EulerAngles, AngleAxis, LookRotation,
//   Slerp, RotateTowards, Angle, the lerps, moves and wraps.
// Not so: std::sin and the rest of <cmath>'s transcendental functions, and
// glm functions built on them (glm::angleAxis, slerp, rotate, eulerAngles,
// the quaternion from Euler angles, perspective): drawing only.
// The build compiles without contracting a * b + c into one fused step
// (-ffp-contract=off) and without fast-math, which would round differently.
// Bullet and Detour call libm inside: on the game's path only sqrtf, and
// Detour's avoidance sampling takes sinf and cosf of its fixed pattern angle
// (2 pi / divisions and half of it), which both C libraries round correctly.
// Bullet's own world step (bodies with colliders) would add powf, sinf, cosf
// and acosf, which is why free bodies step through platform/physics' own
// integration.
// tests/platform/math holds the fixed vectors for all of the above, Detour's
// angles included; they run in the desktop build and, compiled by the
// browser build, under node (Web_math).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/math/functions.h"

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

inline Quat Identity() { return Quat(1, 0, 0, 0); }

// Rotation from Euler angles in degrees (see the convention above).
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
// Euler angles in degrees, each in [0, 360).
Vec3 EulerAngles(const Quat& q);
// Rotation about an axis by an angle in degrees.
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward (+Z) is `forward` and whose up is as close to `up`
// as possible. A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
// Spherical interpolation, t clamped to [0, 1], along the shorter arc.
Quat Slerp(const Quat& a, const Quat& b, float t);
// Rotation by at most maxDegrees from `from` toward `to`.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Angle between two rotations, degrees.
float Angle(const Quat& a, const Quat& b);

Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
float Lerp(float a, float b, float t);
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
// Wraps an angle in degrees to (-180, 180].
float WrapAngle(float degrees);
float Distance(const Vec3& a, const Vec3& b);

}  // namespace platform
