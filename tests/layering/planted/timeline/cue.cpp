// Fixture of the layering check: three modules of one room including each
// other in a circle (cue, clock, track), each through its source file.
#include "timeline/cue.h"

#include "timeline/clock.h"
