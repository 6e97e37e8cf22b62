#pragma once
/// @file
/// KeltoDebugHandle: the asset overrides for testing, as a program outside
/// the library sets them.

#include <memory>
#include <string>
#include <string_view>

#include "kelto/error.h"

namespace KeltoServices {

/// The asset overrides of a KeltoCore (its KeltoDebug component). With the
/// facade's debug flag set, every list its GetUserAvatars and GetUserItems
/// fetch passes through the override: forced token ids go to the front of
/// the list (fetched by id, whoever owns them) and fixed field values are
/// written into the first record.
///
/// The override is read from the file at OverrideFilePath when the facade is
/// made; a program can read it again or set one of its own. A handle is a
/// weak reference: once the service is gone, every operation but
/// OverrideFilePath throws a kelto::Error of kind NotFound.
class KeltoDebugHandle {
 public:
  /// The library's side of a handle.
  struct State;

  /// A handle on the service `state` names; KeltoCore::debugHandle makes
  /// them.
  /// A null `state` makes a handle on no service.
  explicit KeltoDebugHandle(std::shared_ptr<State> state);

  /// Whether the service is still there.
  bool alive() const;

  /// The override file's full path ("Kelto/kelto-assets-override.json" in
  /// the data folder).
  static std::string OverrideFilePath();
  /// Reads the override file again: none when it is missing or does not
  /// read (which logs why).
  void LoadOverrideFile();
  /// Sets the override from `json`, the text an override file holds: the
  /// keys "forced_assets" (with "avatars" and "items", arrays of token ids),
  /// "first_avatar_property_override" and "first_item_property_override"
  /// (objects of field name to value). Throws a malformed kelto::Error,
  /// naming the key, for a text it cannot take; the override then stays.
  void SetOverride(std::string_view json);
  /// Removes the override: lists pass through unchanged.
  void ClearOverride();
  /// Whether an override is set.
  bool hasOverride() const;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace KeltoServices
