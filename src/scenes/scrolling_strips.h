// The caption strips most scenes of the main part draw last: six bands of a
// 512 x 64 caption texture, three near the top and three near the bottom,
// each five copies wide, sliding left at 50 pixels a second and added to the
// picture at grey level * 32. Depends on the camera, the texture bank and
// the sprite drawer.
#pragma once
#include <cstdint>

void drawScrollingStrips(int64_t localTime, const char* textureName, int level);
