// A headless frame of story level 6, the busiest level: twenty enemies (walkers, ragdoll shooters,
// volley shooters, grenade throwers, two on towers), kegs, mines and falling rocks, played by the
// autoplay bot as a headless `--autoplay` run plays it, without rendering.
#include "BotRun.h"

// Goal: 0.5 ms or less a frame. The bot reaches the finish after about 4,400 frames; the run
// starts again every 4,000, so every timed frame is a frame of play.
static auto* const kBusiestLevel = rs::bench::BotFrames("Enemy_HeadlessFrameOfBusiestLevel", 6, 4000);
