#include "gldraw/vertex_arrays.h"

#include <vector>

namespace vertexArrays {

namespace {

struct Vertex {
    float position[3];
    float normal[3];
    float texCoords[kTextureUnits][3];
};

// Bits of the attributes a pair gives: bit i for texture unit i, then the normal.
constexpr unsigned kNormalBit = 1u << kTextureUnits;

unsigned textureBit(int index) { return 1u << index; }

// The pair in hand. The vertex store keeps its capacity from pair to pair,
// so drawing allocates only while the largest pair so far grows.
struct Pair {
    GLenum mode = GL_POINTS;
    unsigned given = 0;
    Vertex latest{};
    std::vector<Vertex> vertices;
} pair;

void setTexCoord(int index, float s, float t, float r) {
    pair.given |= textureBit(index);
    float* c = pair.latest.texCoords[index];
    c[0] = s;
    c[1] = t;
    c[2] = r;
}

void setClientTexCoords(int index, bool on) {
    glClientActiveTexture(GLenum(GL_TEXTURE0 + index));
    if (on) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(3, GL_FLOAT, sizeof(Vertex), pair.vertices.front().texCoords[index]);
    } else {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
}

// The arrays of the attributes given, on for the draw and off after it.
void setClientArrays(bool on) {
    const GLsizei stride = sizeof(Vertex);
    if (on) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, stride, pair.vertices.front().position);
    } else {
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    if (pair.given & kNormalBit) {
        if (on) {
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, stride, pair.vertices.front().normal);
        } else {
            glDisableClientState(GL_NORMAL_ARRAY);
        }
    }
    for (int i = 0; i < kTextureUnits; ++i)
        if (pair.given & textureBit(i)) setClientTexCoords(i, on);
    glClientActiveTexture(GL_TEXTURE0);
}

// What glEnd leaves: the latest value of each attribute the pair gave.
void leaveCurrentValues() {
    if (pair.given & kNormalBit) glNormal3fv(pair.latest.normal);
    for (int i = 0; i < kTextureUnits; ++i)
        if (pair.given & textureBit(i)) glMultiTexCoord3fv(GLenum(GL_TEXTURE0 + i), pair.latest.texCoords[i]);
}

}  // namespace

void begin(GLenum mode) {
    pair.mode = mode;
    pair.given = 0;
    pair.vertices.clear();
}

void texCoord(float s, float t, float r) { setTexCoord(0, s, t, r); }

void multiTexCoord(GLenum unit, float s, float t, float r) { setTexCoord(int(unit - GL_TEXTURE0), s, t, r); }

void normal(float x, float y, float z) {
    pair.given |= kNormalBit;
    pair.latest.normal[0] = x;
    pair.latest.normal[1] = y;
    pair.latest.normal[2] = z;
}

void vertex(float x, float y, float z) {
    pair.latest.position[0] = x;
    pair.latest.position[1] = y;
    pair.latest.position[2] = z;
    pair.vertices.push_back(pair.latest);
}

void end() {
    if (!pair.vertices.empty()) {
        setClientArrays(true);
        glDrawArrays(pair.mode, 0, GLsizei(pair.vertices.size()));
        setClientArrays(false);
    }
    leaveCurrentValues();
}

}  // namespace vertexArrays
