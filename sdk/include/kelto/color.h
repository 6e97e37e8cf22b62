#pragma once
/// @file
/// The colour a DNA rule decodes to.

#include <concepts>
#include <type_traits>

namespace kelto {

/// A colour in linear 0..1 floats. Converts to any colour type that is
/// built from (r, g, b, a) floats, and takes the value of any with float
/// members r, g, b and a, so that a program's own colour type needs no glue.
struct Color {
  float r = 1;  ///< red
  float g = 1;  ///< green
  float b = 1;  ///< blue
  float a = 1;  ///< alpha: 0 clear, 1 opaque

  /// Opaque white.
  constexpr Color() = default;
  /// The colour of these channels.
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  /// All channels 0.
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  /// Takes the channels of another colour type.
  template <class C>
    requires(!std::same_as<C, Color>) && requires(const C& c) {
      { c.r } -> std::convertible_to<float>;
      { c.g } -> std::convertible_to<float>;
      { c.b } -> std::convertible_to<float>;
      { c.a } -> std::convertible_to<float>;
    }
  constexpr Color& operator=(const C& c) {
    r = c.r, g = c.g, b = c.b, a = c.a;
    return *this;
  }
  /// The same channels as another colour type.
  template <class C>
    requires(!std::same_as<C, Color>) && std::is_constructible_v<C, float, float, float, float>
  constexpr operator C() const {
    return C(r, g, b, a);
  }

  /// Colours are equal when every channel is.
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace kelto
