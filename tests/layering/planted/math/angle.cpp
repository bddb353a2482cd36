// Fixture of the layering check: a low room looking up to the top.
#include "frame/frame_state.h"
#include "math/angle.h"
#include "app/loop.h"
