#include "scenes/scenes.h"

// Not drawn yet: the scene's window in the schedule stays black.
void drawStopCard(int64_t) {}
void drawEndCard(int64_t) {}
