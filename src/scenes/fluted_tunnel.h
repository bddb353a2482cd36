// The fluted tunnel: a tube of 64 segments around by 40 rings along z (from
// -8 to 12) whose radius swells into eight flutes, seen from inside through
// a 135-degree lens. Unit 0 carries "BUMP.BWL" and unit 1 "1.BMP", four
// repeats around the tube, the two layers sliding along the axis in opposite
// directions at half a texture length per second. The caller makes a shader
// program current first; the tunnel draws with whatever program is active.
// Leaves the camera, the 135-degree projection and both units' texture
// environments as set, unit 0 active and blending off. Depends on the
// camera and the texture bank.
#pragma once
#include <cstdint>

void drawFlutedTunnel(int64_t time);

// Distance of segment edge i (of 64 around) from the tunnel's axis: 0.8,
// swelling to 0.95 at i mod 8 = 2 and narrowing to 0.65 at i mod 8 = 6.
float flutedTunnelRadius(int segment);
