/*
 * Routes haptic requests to one backend held in state shared by the whole program. That backend
 * starts as a recorder, which Recorder() also hands out. Installing another one drops the
 * recorder, and passing null brings in a fresh one.
 */
#include "platform/haptics/haptics.h"

#include <exception>
#include <string>

#include "platform/log/log.h"

namespace platform {
namespace {

struct State {
  std::shared_ptr<RecordingHaptics> recorder = std::make_shared<RecordingHaptics>();
  // Declared after recorder because members are initialised in that order and this one copies it.
  std::shared_ptr<HapticsBackend> backend = recorder;
};

State& Current() {
  static State state;
  return state;
}

}  // namespace

std::string_view HapticPresetName(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::MediumImpact: return "medium impact";
    case HapticPreset::Failure: return "failure";
  }
  return "unknown";
}

HapticPulse HapticPattern(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::MediumImpact: return {0.45f, 0.6f, 45};
    case HapticPreset::Failure: return {1.0f, 0.75f, 350};
  }
  return {0, 0, 0};
}

void RecordingHaptics::Play(HapticPreset preset) {
  // With capacity 0 nothing is kept, but the count below still rises.
  if (capacity_ > 0 && played_.size() >= capacity_) played_.pop_front();
  if (capacity_ > 0) played_.push_back(preset);
  // The mask keeps the index inside the two counters: MediumImpact is 0 and Failure is 1.
  ++counts_[static_cast<size_t>(preset) & 1];
}

size_t RecordingHaptics::Count(HapticPreset preset) const {
  return counts_[static_cast<size_t>(preset) & 1];
}

void RecordingHaptics::Clear() {
  played_.clear();
  counts_[0] = counts_[1] = 0;
}

namespace Haptics {

void Play(HapticPreset preset) {
  // The copy keeps the backend alive through the call even if SetBackend replaces it meanwhile.
  const std::shared_ptr<HapticsBackend> backend = Current().backend;
  try {
    backend->Play(preset);
  } catch (const std::exception& e) {
    Log::Error(std::string("Haptics: ") + std::string(HapticPresetName(preset)) +
               " not played: " + e.what());
  }
}

void SetBackend(std::shared_ptr<HapticsBackend> backend) {
  State& s = Current();
  if (backend) {
    s.backend = std::move(backend);
    s.recorder.reset();
  } else {
    s.recorder = std::make_shared<RecordingHaptics>();
    s.backend = s.recorder;
  }
}

std::shared_ptr<HapticsBackend> Backend() { return Current().backend; }
std::shared_ptr<RecordingHaptics> Recorder() { return Current().recorder; }

}  // namespace Haptics
}  // namespace platform
