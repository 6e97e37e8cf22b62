#include "kelto/install_prefix.h"

#include "platform/install/install_layout.h"

namespace kelto {

void UseInstallPrefix(const char* prefix) { platform::install::UseLibraryPrefix(prefix ? prefix : ""); }

}  // namespace kelto
