// The show's model pack: all 38 meshes in pack order, each checked against
// the names, texture ranges, cull flags, colours and (for the title) the
// vertex count the scenes rely on.
// Depends on families.h and pack_writer.h.
#pragma once
#include <string>
#include <vector>

#include "pack_writer.h"

namespace modelpack {

// Builds every mesh; false with a reason when one cannot be built or breaks
// the expected ranges or the mesh bank's limits.
bool buildShowMeshes(std::vector<Mesh>* meshes, std::string* error);

// The fourteen greeting words, in pack order (entries 9..22).
const std::vector<std::string>& greetingWords();

}  // namespace modelpack
