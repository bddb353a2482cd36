// Fixture of the layering check: the circle's second module.
#include "timeline/clock.h"
#include "timeline/track.h"
