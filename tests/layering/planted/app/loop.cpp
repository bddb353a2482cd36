// Fixture of the layering check: the top room may include any room.
#include "app/loop.h"
#include "math/angle.h"
#include "timeline/frame.h"
