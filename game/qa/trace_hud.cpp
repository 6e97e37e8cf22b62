// What the player hears: each clip a source starts, by its Sound asset.

#include "game/hud/sound.h"
#include "game/qa/trace.h"
#include "platform/audio/audio_source.h"

namespace tarnfell::qa {

TARNFELL_TRACE_SOURCE(Hud) {
  log.Listen(platform::AudioSource::OnClipStarted, [&log](const platform::AudioClip& clip) {
    log.Emit("sound").Field("clip", Sound::NameOf(clip));
  });
}

}  // namespace tarnfell::qa
