/*
 * Holds one settings object, built on first use; Reset assigns defaults into it, so references
 * stay valid.
 */
#include "platform/render/render_settings.h"

namespace platform {

RenderSettings& RenderSettings::current() {
  static RenderSettings settings;
  return settings;
}

void RenderSettings::Reset() { current() = RenderSettings{}; }

}  // namespace platform
