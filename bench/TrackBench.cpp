// A headless frame of story level 9, the busiest of the moving-track levels: spinners, sliding
// blocks and gates, a mine slalom, a flight section with four drones and turning bars in the air,
// and a platform chain, played by the autoplay bot (flying too) as a headless `--autoplay` run
// plays it, without rendering.
#include "BotRun.h"

// Goal: 0.5 ms or less a frame. The bot reaches the finish after about 4,300 frames and is in the
// air from about frame 1,400 to 2,100; the run starts again every 4,000, so every timed frame is a
// frame of play.
static auto* const kLevelNine = rs::bench::BotFrames("Track_HeadlessFrameOfLevelNineWithFlightAndDrones", 9, 4000);
