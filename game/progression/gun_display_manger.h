#pragma once
// The holder of the equipped gun, one per scene that needs it.
//
// Timing:
//   Awake   instance = this.
//   Start   loads the stored gun's data and equips it, so every OnSetGun
//           subscriber that was enabled by then receives the starting gun.

#include <string_view>

#include "game/progression/gun_data.h"
#include "platform/engine/engine.h"

namespace tarnfell {

class GunDisplayManger : public platform::Component {
 public:
  // The holder created last (reads empty once its scene is gone).
  static inline platform::Handle<GunDisplayManger> instance;
  // Raised whenever a gun is equipped.
  static inline platform::Event<const GunData&> OnSetGun;

  GunDataPtr currentGunData;

  static constexpr std::string_view gunKey = "Gun";
  // The stored equipped gun ("Gun", default 0, the AR); writing stores it
  // and says whether the store took it.
  static int gunId();
  static bool gunId(int value);

  // Stores `gunData`'s gun, then makes it the equipped gun and raises
  // OnSetGun. False, with nothing changed, when the store refuses it.
  bool EquipeWepon(GunDataPtr gunData);
  // Stores `newGunId`; raises nothing.
  void SetGun(int newGunId);
  // Raises OnSetGun with the current gun again.
  void UpdateGunData();

  static void ResetStaticsForTests() {
    instance.Reset();
    OnSetGun.Clear();
  }

 private:
  void Awake() override;
  void Start() override;
};

}  // namespace tarnfell
