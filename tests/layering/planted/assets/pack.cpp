// Fixture of the layering check: an include from a folder that is no room.
#include "widgets/knob.h"
