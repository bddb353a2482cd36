// The show's soundtrack as data: its instruments, patterns and arrangement,
// timed to the show's clock. Depends on song.h only.
#pragma once

#include "song.h"

namespace music {

const Song& soundtrack();

}  // namespace music
