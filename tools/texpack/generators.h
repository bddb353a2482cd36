// Every picture of the texture pack, one function per picture (or per frame
// of an animation). Each returns a Picture of the size the pack lists, row 0
// at the top of the picture as authored. All are pure functions of their
// arguments (fixed seeds), so the pack is identical on every build.
// Families live in their own files: pictures_loading.cpp, pictures_caustics.cpp,
// pictures_sky.cpp, pictures_text.cpp, pictures_sprites.cpp,
// pictures_materials.cpp, pictures_sequences.cpp.
// Depends on picture.h, text.h and tools/procedural.
#pragma once
#include <string>

#include "picture.h"

namespace texpack {

// The 800 x 600 loading picture and the four tiles the loading screen cuts
// from it: 0..2 are LOADING1..3 (512 x 512), 3 is LOADING4 (800 x 512).
constexpr int kLoadingWidth = 800, kLoadingHeight = 600;
Picture loadingPicture();
Picture loadingTile(int tile);

// Underwater caustics, 64 x 64, frames 0..31 of a loop; tiles both ways.
constexpr int kCausticsFrames = 32;
Picture causticsFrame(int frame);

// Sky cube-map faces in GL order: 0 +X, 1 -X, 2 +Y, 3 -Y, 4 +Z, 5 -Z. Each
// face is 256 x 256 as the BMP reaches GL (picture row 0 = the last GL row).
constexpr int kSkyFaceSize = 256;
Picture skyFace(int face);
// The sky's colour in a direction (GL cube-map space; any length).
Rgb skyColour(float x, float y, float z);
// The GL direction of a face texel centre, for tests and the face builder:
// (s, t) in [0, 1] as GL addresses the face.
void skyFaceDirection(int face, float s, float t, float* x, float* y, float* z);

// Text cards and captions, white on black.
Picture titleCard(int which);            // 0 DTITLE (group), 1 DTITLE2 (title), 512 x 512
Picture titleLogo();                     // KORVINE.BMP, 512 x 128
Picture endCard();                       // END.BMP, 512 x 128
Picture stopCard();                      // STOP.BMP, 256 x 64
Picture creditsCaption(int shot);        // CREDITS1..8.BMP, 512 x 64, text in the left 300
Picture sequenceCaption();               // CC06.BMP, 512 x 64
Picture captionStrip(const std::string& words, int variant);  // T_*.BMP, 512 x 32

// Sprites, ramps and small effects.
Picture starGlow();          // STAR.BMP 128
Picture sparkle();           // STAR2.BMP 64
Picture shellDots();         // MEX.BMP 128
Picture wavyStripes();       // POLOSA.BMP 512 x 32
Picture firTree();           // ELO4KA.BWL 512
Picture fireRamp();          // FIRE.BMP 256
Picture fringeRamp();        // FRINGE.BMP 256
Picture dustBlips();         // BLIPS.BMP 128
Picture filmScratches();     // SCRATCH.BMP 256
Picture cloudLayer();        // CLOUD.BMP 64
Picture panelFrame(int k);   // 00/01/03/04.BMP 64, k = 0..3

// Surfaces of meshes and backdrops (all tile unless noted).
Picture fur();               // FURTEX.BMP 256
Picture stoneTiles();        // BUMP.BWL 512
Picture uniform();           // PEH.BMP 256 x 128 (a UV atlas, see the function)
Picture plantWall();         // TXR.BMP 512
Picture fence();             // ZABOR.BMP 256
Picture grass();             // GRASS.BWL 512
Picture asphalt();           // ASF.BWL 256
Picture wallWindows();       // RCWALL00.BMP 256
Picture corrugatedMetal();   // RCWALL01.BMP 256
Picture concrete();          // RCWALL03.BMP 256
Picture camouflage();        // MI24.BWL 512
Picture iridescent();        // 8.BWL 512
Picture normalMap();         // NORMAL2.BMP 256
Picture tunnelBumps();       // 1.BMP 64
Picture paletteArt();        // 2.BMP 512
Picture caveRock();          // GROT.BWL 512
Picture poolTiles();         // WATER.BWL 512
Picture bubbleBackdrop();    // BUMP2.BWL 512
Picture sculptureSkin();     // HZ-00.BMP 256

// The two 40-frame sequences, 512 x 512, each looping (frame 39 -> 0).
constexpr int kSequenceFrames = 40;
Picture flightFrame(int frame);      // T_0000..T_0039
Picture sculptureFrame(int frame);   // T2_0000..T2_0039

}  // namespace texpack
