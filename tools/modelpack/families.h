// The show's meshes, one builder per kind, grouped into files by family:
// figures (soldier, fish), machines (helicopter, ship), buildings (power
// plant, supply depot, pool basin), forms (spheres, torus, knot, hedgehog,
// grotto, sculptures) and lettering (the title and the greeting words).
// Each builder models in the engine's axes (y up) and begins its own texture
// ranges. Depends on mesh_builder.h, shapes.h and text_extrude.h.
#pragma once
#include <string>

#include "mesh_builder.h"

namespace modelpack {

// Figures.
constexpr int kSoldierFrames = 5;
MeshBuilder soldier(int frame);  // walk key frame 0..4, one fifth of a stride apart
MeshBuilder fish(int pose);      // PH00..PH02

// Machines.
MeshBuilder helicopter(int rotorPosition);  // VERT1 (0) and VERT2 (1)
MeshBuilder snowShip();

// Buildings.
MeshBuilder powerPlant();
MeshBuilder supplyDepot();
MeshBuilder poolBasin();

// Forms.
MeshBuilder uvSphere();  // SPHERE and SPHERE2
MeshBuilder ringTorus();
MeshBuilder torusKnot();
MeshBuilder lumpySphere();
MeshBuilder hedgehog();
MeshBuilder grotto();
MeshBuilder sculptureArm();  // ROTATING
MeshBuilder abstractSculpture();  // HOWKNOW

// Lettering: false with a reason when the font cannot be read.
bool title(MeshBuilder* mesh, std::string* error);  // KORVINE
bool greetingWord(const std::string& word, MeshBuilder* mesh, std::string* error);

}  // namespace modelpack
