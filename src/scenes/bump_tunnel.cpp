#include "scenes/scenes.h"

// Not drawn yet: the scene's window in the schedule stays black.
void drawBumpTunnelScene(int64_t) {}
