#include "scenes/scenes.h"

// Not drawn yet: the scene's window in the schedule stays black.
void drawCausticsTunnel(int64_t) {}
