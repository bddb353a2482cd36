// Fixture of the layering check: a scene looking up to the timeline.
#include <epoxy/gl.h>

#include "meshes/mesh_bank.h"
  #  include "timeline/screen_fader.h"
