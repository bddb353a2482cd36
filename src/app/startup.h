// The start-up, run once on the first frame that has a GL context: shaders,
// texture and model packs (with the loading picture shown early), volume
// texture, display lists, music, random tables, mesh centring and the
// render target, in that fixed order.
#pragma once

void runStartup();
void drawLoadingScreen();
