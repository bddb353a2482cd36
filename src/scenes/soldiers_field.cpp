#include "scenes/scenes.h"

// Not drawn yet: the scene's window in the schedule stays black.
void drawSoldiersField(int64_t) {}
