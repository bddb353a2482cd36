#include "scenes/scenes.h"

// Not drawn yet: the scene's window in the schedule stays black.
void OldFilm::begin() {}
void OldFilm::end(int64_t) {}
