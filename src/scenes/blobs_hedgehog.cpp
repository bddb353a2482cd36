#include "scenes/scenes.h"

// Not drawn yet: the scene's window in the schedule stays black.
void drawHedgehogScene(int64_t) {}
void drawBlobsScene(int64_t, int64_t) {}
