#include "scenes/scenes.h"

// Not drawn yet: the scene's window in the schedule stays black.
void drawLavaGrottoScene(int64_t) {}
