#include "scenes/scenes.h"

// Not drawn yet: the scene's window in the schedule stays black.
void drawCloudsScene(int64_t) {}
