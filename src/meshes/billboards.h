// Billboards: viewer-facing quads for particle clouds. update() derives the
// facing frame from the current modelview matrix once per batch; each
// particle is then one quad spanned by that frame around its centre, added
// to the vertex-array pair the caller opened with
// vertexArrays::begin(GL_QUADS), so a cloud is one draw (a pair per particle
// where the colour changes between particles). The caller binds textures
// and sets blending, depth mask and colour; the quads carry neither colour
// nor normal. The scrolling variant reads the
// system tick count through the demo clock's time seam, so the offline
// renderer can hold it. Depends on GL (multitexture through libepoxy), gldraw's
// vertex arrays, the demo clock and math/vec.h.
#pragma once
#include "math/vec.h"

class Billboards {
public:
    // Recomputes the frame from the current modelview matrix. Viewed
    // straight along z (where forward x (0, 0, 1) has no direction), right
    // falls back to (1, 0, 0).
    void update();
    // Adds a square turned 45 degrees with corners P + r, P + u, P - r,
    // P - u (r = size * right, u = size * up), texture mapped diagonally.
    void draw(float x, float y, float z, float size);
    // Adds the same quad with coordinates on units 0 and 1; unit 1's t
    // scrolls one texture height per second of system uptime.
    void drawScrolling(float x, float y, float z, float size);

    Vec3 forward{0, 0, 1};  // towards the viewer, in modelview space
    Vec3 right{1, 0, 0};    // forward x (0, 0, 1)
    Vec3 up{0, 1, 0};       // forward x right
};

extern Billboards billboards;
