#pragma once
// The call to action: a small login panel that opens at the start of its
// scene when the level number (levels won) is 2 or 10 and nobody is logged
// in. Only one is in charge: a second one in the scene removes its own
// object on creation.

#include "platform/engine/engine.h"

namespace tarnfell::identity {

class KeltoLoginCTA : public platform::Component {
 public:
  // ---- Scene-set ----
  platform::Handle<platform::GameObject> contentObject;  // inactive until opened

  static inline platform::Handle<KeltoLoginCTA> instance;

  // Whether the panel opens at `level` levels won, for a player who is not
  // logged in.
  static bool OpensAtLevel(int level) { return level == 2 || level == 10; }

  void OpenCTA();
  // Closes the panel and asks the identity manager for a login.
  void LoginBttn();
  // Closes the panel without a login (a dismiss control binds it).
  void CloseCTA();

 private:
  void Awake() override;
  void Start() override;
};

}  // namespace tarnfell::identity
