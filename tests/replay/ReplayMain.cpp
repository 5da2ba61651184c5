// The replay program's one source of its own: the recording named by
// ZYR_REPLAY_RECORDING (a quoted path), as the body of replayRecording().

#include "zyr_replay/Replay.h"

#ifndef ZYR_REPLAY_RECORDING
#error "ZYR_REPLAY_RECORDING must name the recording to compile"
#endif

namespace zyr_replay {

void replayRecording()
{
#include ZYR_REPLAY_RECORDING
}

} // namespace zyr_replay
