// The mesh bank's draws: one placement (translate, scale, rotations), then
// the faces range by range, each range with its own texture. Ordinary,
// three-unit and key-frame draws send every corner of a range as immediate
// mode would, through gldraw's vertex arrays; the draw that defers
// translucent ranges to the GL window's depth-sorted queue indexes the
// mesh's own arrays. Depends on GL (multitexture through libepoxy), gldraw,
// the texture bank and GlWindow.
#include <epoxy/gl.h>

#include "assets/texture_bank.h"
#include "frame/frame_state.h"
#include "gldraw/vertex_arrays.h"
#include "meshes/mesh_bank.h"
#include "meshes/triangle_queue.h"

namespace {

bool translucent(int textureIndex) { return textureBank.alphaMode(textureIndex) != TextureBank::kAlphaOpaque; }

// Turns 2D texturing on for the active unit only when it is off. The query
// runs while a display list is being compiled instead of being recorded in
// it, so a list compiled with texturing on never switches on a unit that
// its caller keeps off (the water torus list called with unit 2 active).
void ensureTexturing() {
    if (!glIsEnabled(GL_TEXTURE_2D)) glEnable(GL_TEXTURE_2D);
}

struct Placement {
    float x, y, z, rotX, rotY, rotZ, scale;
};

// Common frame, steps before the faces. A rotation of exactly 0 (either
// sign) issues no call.
void beginPlacement(const MeshRecord& mesh, const Placement& at, bool meshColour) {
    glPushMatrix();
    glTranslatef(at.x, at.y, at.z);
    glScalef(at.scale, at.scale, at.scale);
    if (at.rotX != 0) glRotatef(at.rotX, 1, 0, 0);
    if (at.rotY != 0) glRotatef(at.rotY, 0, 1, 0);
    if (at.rotZ != 0) glRotatef(at.rotZ, 0, 0, 1);
    if (meshColour) glColor3ub(GLubyte(mesh.colorR), GLubyte(mesh.colorG), GLubyte(mesh.colorB));
    if (mesh.cullBackFaces == 1) {
        glFrontFace(GL_CW);
        glEnable(GL_CULL_FACE);
    }
    ensureTexturing();
}

// Common frame, steps after the faces. The front-face winding stays as the
// mesh set it.
void endPlacement(const MeshRecord& mesh, bool whiteAfter) {
    glPopMatrix();
    if (whiteAfter) glColor3ub(255, 255, 255);
    if (frameState.multitexture) {
        glActiveTextureARB(GL_TEXTURE1_ARB);
        glDisable(GL_TEXTURE_2D);
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glEnable(GL_TEXTURE_2D);
        frameState.multitexture = 0;
    }
    if (mesh.cullBackFaces == 1) glDisable(GL_CULL_FACE);
}

// How a corner-by-corner draw sends each corner.
struct CornerSource {
    const MeshRecord& mesh;
    const MeshRecord* morphTarget;  // null unless the positions are blended
    float t;
    bool threeUnits;
};

void emitTexCoord(const CornerSource& source, bool overlayUnit, const float* uv) {
    if (source.threeUnits) {
        for (GLenum unit : {GL_TEXTURE0_ARB, GL_TEXTURE1_ARB, GL_TEXTURE2_ARB})
            vertexArrays::multiTexCoord(unit, uv[0], uv[1]);
    } else if (overlayUnit) {
        vertexArrays::multiTexCoord(GL_TEXTURE0_ARB, uv[0], uv[1]);
        vertexArrays::multiTexCoord(GL_TEXTURE1_ARB, uv[0], uv[1]);
    } else {
        vertexArrays::texCoord(uv[0], uv[1]);
    }
}

void emitCorner(const CornerSource& source, bool overlayUnit, int v) {
    emitTexCoord(source, overlayUnit, source.mesh.texCoords[v]);
    const Vec3& n = source.mesh.normals[v];
    vertexArrays::normal(n.x, n.y, n.z);
    const Vec3& p = source.mesh.positions[v];
    if (!source.morphTarget) {
        vertexArrays::vertex(p.x, p.y, p.z);
        return;
    }
    const Vec3& q = source.morphTarget->positions[v];
    const float s = 1 - source.t;
    vertexArrays::vertex(s * p.x + source.t * q.x, s * p.y + source.t * q.y, s * p.z + source.t * q.z);
}

// Faces start + 1 .. end of one range, bound, then drawn in one call.
void emitRange(const CornerSource& source, int texture, int start, int end) {
    textureBank.bind(texture);
    ensureTexturing();
    const bool overlayUnit = frameState.multitexture != 0;
    vertexArrays::begin(GL_TRIANGLES);
    for (int f = start + 1; f <= end; ++f) {
        for (uint16_t corner : source.mesh.faces[f]) emitCorner(source, overlayUnit, corner);
    }
    vertexArrays::end();
}

// Hands faces start + 1 .. end to the frame's sorted queue, in eye space.
void queueRange(const MeshRecord& mesh, const float* modelview, int texture, int start, int end) {
    for (int f = start + 1; f <= end; ++f) {
        float eye[3][5];
        for (int k = 0; k < 3; ++k) {
            const int v = mesh.faces[f][k];
            const Vec3& p = mesh.positions[v];
            for (int row = 0; row < 3; ++row) {
                eye[k][row] = modelview[row] * p.x + modelview[4 + row] * p.y + modelview[8 + row] * p.z +
                              modelview[12 + row];
            }
            eye[k][3] = mesh.texCoords[v][0];
            eye[k][4] = mesh.texCoords[v][1];
        }
        triangleQueue.queueTriangle(eye[0][0], eye[0][1], eye[0][2], eye[0][3], eye[0][4], eye[1][0], eye[1][1],
                               eye[1][2], eye[1][3], eye[1][4], eye[2][0], eye[2][1], eye[2][2], eye[2][3],
                               eye[2][4], texture);
    }
}

// Texture coordinates on client unit 1 too while a bound texture uses the
// second unit; on client unit 0 only otherwise.
void setClientOverlay(const MeshRecord& mesh, bool overlay) {
    glClientActiveTextureARB(GL_TEXTURE1_ARB);
    if (overlay) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, mesh.texCoords);
    } else {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glClientActiveTextureARB(GL_TEXTURE0_ARB);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, mesh.texCoords);
}

// The corner-by-corner draws. A key-frame draw of a mesh with several ranges
// leaves out its translucent ranges and keeps the caller's colour.
void drawCorners(const MeshBank& bank, int index, const Placement& at, const CornerSource& source) {
    const bool morph = source.morphTarget != nullptr;
    const int ranges = bank.rangeCount(index);
    beginPlacement(source.mesh, at, false);
    for (int r = 1; r <= ranges; ++r) {
        const int texture = bank.rangeTexture(index, r);
        if (morph && ranges >= 2 && translucent(texture)) continue;
        emitRange(source, texture, bank.rangeStart(index, r), bank.rangeEnd(index, r));
    }
    endPlacement(source.mesh, !morph);
}

}  // namespace

void MeshBank::draw(int index, float x, float y, float z, float rotX, float rotY, float rotZ, float scale) {
    if (!valid(index)) return;
    drawCorners(*this, index, {x, y, z, rotX, rotY, rotZ, scale}, {records[index], nullptr, 0, false});
}

void MeshBank::drawMultiUnit(int index, float x, float y, float z, float rotX, float rotY, float rotZ,
                             float scale) {
    if (!valid(index)) return;
    drawCorners(*this, index, {x, y, z, rotX, rotY, rotZ, scale}, {records[index], nullptr, 0, true});
}

void MeshBank::drawMorph(int first, int second, float x, float y, float z, float rotX, float rotY, float rotZ,
                         float scale, float t) {
    if (!valid(first) || !valid(second)) return;
    drawCorners(*this, first, {x, y, z, rotX, rotY, rotZ, scale}, {records[first], &records[second], t, false});
}

void MeshBank::drawArrays(int index, float x, float y, float z, float rotX, float rotY, float rotZ, float scale) {
    if (!valid(index)) return;
    const MeshRecord& mesh = records[index];
    beginPlacement(mesh, {x, y, z, rotX, rotY, rotZ, scale}, true);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh.positions);
    glTexCoordPointer(2, GL_FLOAT, 0, mesh.texCoords);

    const int ranges = rangeCount(index), faces = faceCounts[index];
    int r = 1;
    while (r <= ranges && translucent(rangeTextures[index][r])) ++r;  // never drawn
    bool clientOverlay = false;
    while (r <= ranges && rangeStart(index, r) < faces) {
        textureBank.bind(rangeTextures[index][r]);
        const bool overlay = frameState.multitexture != 0;
        if (overlay != clientOverlay) setClientOverlay(mesh, overlay);
        clientOverlay = overlay;
        const int start = rangeStart(index, r);
        glDrawElements(GL_TRIANGLES, 3 * (rangeEnd(index, r) - start), GL_UNSIGNED_SHORT, mesh.faces[start + 1]);
        ++r;
        if (r > ranges || !translucent(rangeTextures[index][r])) continue;
        float modelview[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        for (; r <= ranges && translucent(rangeTextures[index][r]); ++r) {
            queueRange(mesh, modelview, rangeTextures[index][r], rangeStart(index, r), rangeEnd(index, r));
        }
    }

    glDisableClientState(GL_VERTEX_ARRAY);
    glClientActiveTextureARB(GL_TEXTURE1_ARB);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glClientActiveTextureARB(GL_TEXTURE0_ARB);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    endPlacement(mesh, true);
}

void drawSoldier(int firstFrame, float x, float y, float z, float rotX, float rotY, float rotZ, float scale,
                 int64_t ms) {
    const int64_t second = ms / 1000;
    const float t = float((ms % 1000) / 1000.0);
    meshBank.drawMorph(firstFrame + int(second % 5), firstFrame + int((second + 1) % 5), x, y, z, rotX, rotY, rotZ,
                       scale, t);
}
