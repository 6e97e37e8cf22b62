// The procedural sound effects and music. Everything is made from noise,
// sine waves and envelopes with a fixed seed, so every run sounds the same.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio/audio_clip.h"

namespace platform::Clips {
namespace {

constexpr int kRate = 44100;
constexpr float kTau = 6.2831853f;

struct Noise {
  uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

// One-pole low-pass: a higher `amount` keeps more of the high end.
struct LowPass {
  float amount, y = 0;
  float operator()(float x) { return y += amount * (x - y); }
};

void Normalise(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::abs(v));
  if (m > 0)
    for (float& v : s) v *= peak / m;
}

// A clip of `seconds` whose samples `fill` writes, scaled to `peak`, when
// first read.
AudioClipPtr Later(const char* name, float seconds, float peak, void (*fill)(std::vector<float>&)) {
  const size_t frames = static_cast<size_t>(seconds * kRate);
  return std::make_shared<const AudioClip>(name, frames, kRate, [fill, peak, frames] {
    std::vector<float> s(frames);
    fill(s);
    Normalise(s, peak);
    return s;
  });
}

}  // namespace

AudioClipPtr Gunshot() {
  // A sharp noise crack over a short low thump.
  static const AudioClipPtr clip = Later("gunshot", 0.35f, 0.9f, [](std::vector<float>& s) {
    Noise n{1};
    LowPass body{0.35f};
    for (size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float crack = n.Next() * std::exp(-t * 60.0f);
      const float thump = std::sin(kTau * 90.0f * t * (1.0f - t)) * std::exp(-t * 18.0f);
      s[i] = body(crack) * 0.9f + thump * 0.6f;
    }
  });
  return clip;
}

AudioClipPtr RifleShot() {
  // A bright crack with a short tail and a light thump.
  static const AudioClipPtr clip = Later("rifle shot", 0.3f, 0.85f, [](std::vector<float>& s) {
    Noise n{21};
    LowPass body{0.55f};
    for (size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float crack = n.Next() * std::exp(-t * 80.0f);
      const float thump = std::sin(kTau * 120.0f * t) * std::exp(-t * 30.0f);
      s[i] = body(crack) + thump * 0.4f;
    }
  });
  return clip;
}

AudioClipPtr HeavyShot() {
  // A dark, long boom: heavily filtered noise over a deep falling thump.
  static const AudioClipPtr clip = Later("heavy shot", 0.6f, 0.95f, [](std::vector<float>& s) {
    Noise n{23};
    LowPass body{0.18f};
    for (size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float blast = n.Next() * std::exp(-t * 25.0f);
      const float thump = std::sin(kTau * (70.0f - 40.0f * t) * t) * std::exp(-t * 9.0f);
      s[i] = body(blast) * 1.2f + thump * 0.8f;
    }
  });
  return clip;
}

AudioClipPtr RotaryShot() {
  // Very short and buzzy, so that a fast stream of them reads as one roar.
  static const AudioClipPtr clip = Later("rotary shot", 0.12f, 0.8f, [](std::vector<float>& s) {
    Noise n{29};
    LowPass body{0.4f};
    for (size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float env = std::exp(-t * 45.0f);
      const float buzz = std::sin(kTau * 180.0f * t) > 0 ? 0.5f : -0.5f;
      s[i] = (body(n.Next()) + buzz * 0.5f) * env;
    }
  });
  return clip;
}

AudioClipPtr GunCock() {
  // Click, a rasp as the bolt slides back and forth, click.
  static const AudioClipPtr clip = Later("gun cock", 0.55f, 0.7f, [](std::vector<float>& s) {
    Noise n{31};
    LowPass hi{0.9f}, lo{0.25f};
    for (size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float x = n.Next();
      const float click1 = (hi(x) - lo(x)) * std::exp(-t * 400.0f);
      const float t2 = t - 0.42f;
      const float click2 = t2 > 0 ? (hi(x) - lo(x)) * std::exp(-t2 * 350.0f) * 1.2f : 0.0f;
      const float slide = t > 0.08f && t < 0.38f ? x * 0.25f * std::sin(kTau * 1.7f * (t - 0.08f)) : 0.0f;
      const float ring = std::sin(kTau * 2300.0f * t) * std::exp(-t * 60.0f) * 0.3f;
      s[i] = click1 + click2 + slide + ring;
    }
  });
  return clip;
}

AudioClipPtr BlastRing() {
  // A muffled thud, then a high tone that rings on and fades.
  static const AudioClipPtr clip = Later("blast ring", 1.8f, 0.75f, [](std::vector<float>& s) {
    Noise n{37};
    LowPass lp{0.03f};
    for (size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float thud = lp(n.Next()) * 6.0f * std::exp(-t * 5.0f);
      const float ring = std::sin(kTau * 3100.0f * t) * std::min(1.0f, t * 8.0f) * std::exp(-t * 1.6f) * 0.25f;
      s[i] = thud + ring;
    }
  });
  return clip;
}

AudioClipPtr Explosion() {
  // Low-passed noise with a slow decay and a falling rumble.
  static const AudioClipPtr clip = Later("explosion", 1.6f, 0.95f, [](std::vector<float>& s) {
    Noise n{7};
    LowPass lp{0.06f}, lp2{0.2f};
    for (size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float env = (1 - std::exp(-t * 200.0f)) * std::exp(-t * 2.6f);
      const float rumble = std::sin(kTau * (55.0f - 20.0f * t) * t) * std::exp(-t * 3.0f);
      s[i] = (lp(n.Next()) * 3.0f + lp2(n.Next()) * 0.3f * std::exp(-t * 12.0f)) * env + rumble * 0.4f;
    }
  });
  return clip;
}

AudioClipPtr Splash() {
  // Band-limited noise that swells and fades, with bubbly wobble.
  static const AudioClipPtr clip = Later("splash", 0.9f, 0.8f, [](std::vector<float>& s) {
    Noise n{13};
    LowPass lo{0.5f}, lo2{0.08f};
    for (size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float env = std::min(1.0f, t * 30.0f) * std::exp(-t * 4.5f);
      const float wobble = 0.6f + 0.4f * std::sin(kTau * 23.0f * t);
      const float x = n.Next();
      s[i] = (lo(x) - lo2(x)) * env * wobble;
    }
  });
  return clip;
}

AudioClipPtr UnlockChime() {
  // Three rising bell tones (C6, E6, G6) with soft overtones.
  static const AudioClipPtr clip = Later("unlock chime", 1.4f, 0.7f, [](std::vector<float>& s) {
    const float notes[3] = {1046.5f, 1318.5f, 1568.0f};
    for (int k = 0; k < 3; ++k) {
      const float start = 0.12f * static_cast<float>(k);
      for (size_t i = static_cast<size_t>(start * kRate); i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate - start;
        const float env = std::min(1.0f, t * 400.0f) * std::exp(-t * 3.5f);
        s[i] += (std::sin(kTau * notes[k] * t) + 0.3f * std::sin(kTau * notes[k] * 2.01f * t)) * env;
      }
    }
  });
  return clip;
}

AudioClipPtr MusicLoop() {
  // 8 seconds at 120 bpm in A minor: a bass line, a soft pad and a kick.
  // Every voice's period divides the loop, so the end joins the start.
  static const AudioClipPtr clip = Later("music loop", 8.0f, 0.6f, [](std::vector<float>& s) {
    const float beat = 0.5f;
    const float roots[4] = {110.0f, 87.31f, 130.81f, 98.0f};  // A2 F2 C3 G2, two bars each
    for (size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      const int bar = static_cast<int>(t / 2.0f) % 4;
      const float inBeat = std::fmod(t, beat);
      const float root = roots[bar];
      const float bassEnv = std::exp(-inBeat * 5.0f);
      const float bass = std::sin(kTau * root * t) * bassEnv;
      const float pad = (std::sin(kTau * root * 2.0f * t) + std::sin(kTau * root * 3.0f * t) * 0.5f +
                         std::sin(kTau * root * 2.52f * t) * 0.4f) * 0.18f;
      const float kick = std::sin(kTau * (60.0f + 120.0f * std::exp(-inBeat * 30.0f)) * inBeat) *
                         std::exp(-inBeat * 14.0f) * (static_cast<int>(t / beat) % 2 == 0 ? 1.0f : 0.0f);
      s[i] = bass * 0.5f + pad + kick * 0.6f;
    }
    // Ease the first and last few milliseconds to zero so the loop does not click.
    const size_t fade = kRate / 200;
    for (size_t i = 0; i < fade; ++i) {
      const float g = static_cast<float>(i) / static_cast<float>(fade);
      s[i] *= g;
      s[s.size() - 1 - i] *= g;
    }
  });
  return clip;
}

AudioClipPtr ByName(std::string_view name) {
  static const struct {
    std::string_view name;
    AudioClipPtr (*make)();
  } kClips[] = {{"gunshot", Gunshot},         {"rifle shot", RifleShot},   {"heavy shot", HeavyShot},
                {"rotary shot", RotaryShot}, {"gun cock", GunCock},       {"blast ring", BlastRing},
                {"explosion", Explosion},    {"splash", Splash},          {"unlock chime", UnlockChime},
                {"music loop", MusicLoop}};
  for (const auto& c : kClips)
    if (c.name == name) return c.make();
  return nullptr;
}

}  // namespace platform::Clips
