// The show's scenes, each a function of its local time in milliseconds, as
// the timeline calls them. Each lives in its own file in this folder and
// depends only on rooms below the scenes and on the shared building blocks
// here (never on another scene).
#pragma once
#include <cstdint>

#include "scenes/camera_shake.h"

namespace OldFilm {
void begin();
void end(int64_t demoTime);
}  // namespace OldFilm

void drawTitle(int64_t localTime);
void drawStopCard(int64_t localTime);
void drawEndCard(int64_t localTime);
void drawSoldiersField(int64_t localTime);
void drawTextureSequence(int64_t localTime);
void drawCloudsScene(int64_t localTime);
void drawBumpTunnelScene(int64_t localTime);
void drawLavaGrottoScene(int64_t localTime);
void drawHedgehogScene(int64_t localTime);
void drawBlobsScene(int64_t animTime, int64_t captionTime);
void drawCubeReflectionScene(int64_t localTime);
void drawTorusStripes(int64_t localTime);
void drawBubblesScene(int64_t localTime);
void drawCausticsTunnel(int64_t localTime);
void drawRibbonGlow(int64_t localTime, int flag);
void drawRotatingMesh(int64_t localTime, Shake shake);
void drawUnderwaterScene(int64_t localTime, Shake shake);
void drawRibbonTree(int64_t localTime);
