// Fixture of the layering check: the circle's third module, back to the first.
#include "timeline/track.h"

#include "timeline/cue.h"
