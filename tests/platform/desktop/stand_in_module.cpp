// A loadable module that is not a desktop module of this build: without the
// entry point, or (TF_STAND_IN_VERSION) with a table of another version.

#include "platform/desktop/desktop_api.h"

#ifdef TF_STAND_IN_VERSION
extern "C" __attribute__((visibility("default"))) const platform::desktop::Api* tarnfell_desktop_api() {
  static const platform::desktop::Api api = [] {
    platform::desktop::Api a{};
    a.version = TF_STAND_IN_VERSION;
    return a;
  }();
  return &api;
}
#else
extern "C" __attribute__((visibility("default"))) int tarnfell_something_else() { return 1; }
#endif
