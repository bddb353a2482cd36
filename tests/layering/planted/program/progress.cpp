// Fixture of the layering check: the other half of the circle between two
// rooms of one level (with cli/words.h).
#include "program/progress.h"

#include "cli/words.h"
