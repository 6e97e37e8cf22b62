#pragma once
// Haptics: short vibration patterns played on request.
//
// The game names a preset; the backend plays it. The default backend only
// records what was asked (headless runs and tests read it); the desktop
// program installs the game-controller rumble (UseControllerRumble), which
// rumbles the first connected controller through SDL and does nothing when
// there is none. No device, a device that cannot rumble, or a device pulled
// out mid-game are never errors. Main thread only.

#include <cstddef>
#include <memory>
#include <string_view>
#include <deque>

namespace platform {

enum class HapticPreset {
  MediumImpact,  // a firm, short tap (a shot)
  Failure,       // a heavy, longer rumble (a hit taken)
};
// "medium impact", "failure".
std::string_view HapticPresetName(HapticPreset preset);

// What a preset feels like on a two-motor controller: motor strengths 0..1
// (low: the heavy motor, high: the light one) for `milliseconds`.
struct HapticPulse {
  float low;
  float high;
  int milliseconds;
};
HapticPulse HapticPattern(HapticPreset preset);

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  // Plays (or starts) the preset. Must not throw for a missing device.
  virtual void Play(HapticPreset preset) = 0;
};

// Keeps every preset asked for, in order (the oldest dropped past `capacity`).
class RecordingHaptics : public HapticsBackend {
 public:
  explicit RecordingHaptics(size_t capacity = 4096) : capacity_(capacity) {}
  void Play(HapticPreset preset) override;
  const std::deque<HapticPreset>& played() const { return played_; }
  // How many times `preset` was played since made or cleared (not capped).
  size_t Count(HapticPreset preset) const;
  void Clear();

 private:
  size_t capacity_;
  std::deque<HapticPreset> played_;
  size_t counts_[2] = {0, 0};
};

namespace Haptics {
// Plays the preset on the current backend. A backend that throws is logged.
void Play(HapticPreset preset);
inline void MediumImpact() { Play(HapticPreset::MediumImpact); }
inline void Failure() { Play(HapticPreset::Failure); }
// Replaces the backend; nullptr restores the default recorder (a new one).
void SetBackend(std::shared_ptr<HapticsBackend> backend);
std::shared_ptr<HapticsBackend> Backend();
// The default recorder, or nullptr while another backend is installed.
std::shared_ptr<RecordingHaptics> Recorder();
// Installs the SDL game-controller rumble (desktop). Returns false, leaving
// the backend as it was, when SDL's controller support cannot start.
bool UseControllerRumble();
}  // namespace Haptics

}  // namespace platform
