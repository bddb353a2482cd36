#include "gldraw/vertex_arrays.h"

#include <vector>

namespace vertexArrays {

namespace {

// The latest value given of every attribute.
struct Attributes {
    float normal[3];
    float texCoords[kTextureUnits][3];
};

// Bits of the attributes a pair gives: bit i for texture unit i, then the normal.
constexpr unsigned kNormalBit = 1u << kTextureUnits;

unsigned textureBit(int index) { return 1u << index; }

// Where each attribute lies in a vertex of the pair's store: the position,
// then the normal and the texture coordinates of the units given before the
// first vertex, packed, so the driver copies no float the draw does not use.
struct Layout {
    unsigned given = 0;
    int floats = 3;
    int normal = 0;
    int texCoords[kTextureUnits] = {};
};

Layout layoutOf(unsigned given) {
    Layout layout;
    layout.given = given;
    if (given & kNormalBit) {
        layout.normal = layout.floats;
        layout.floats += 3;
    }
    for (int i = 0; i < kTextureUnits; ++i) {
        if (!(given & textureBit(i))) continue;
        layout.texCoords[i] = layout.floats;
        layout.floats += 3;
    }
    return layout;
}

// The pair in hand. The store keeps its capacity from pair to pair, so
// drawing allocates only while the largest pair so far grows.
struct Pair {
    GLenum mode = GL_POINTS;
    unsigned given = 0;
    Attributes latest{};
    Layout layout;
    std::vector<float> store;
} pair;

void setTexCoord(int index, float s, float t, float r) {
    pair.given |= textureBit(index);
    float* c = pair.latest.texCoords[index];
    c[0] = s;
    c[1] = t;
    c[2] = r;
}

void append(const float* values, int count) { pair.store.insert(pair.store.end(), values, values + count); }

// The arrays of the attributes laid out, on for the draw and off after it.
void setClientArrays(bool on) {
    const Layout& layout = pair.layout;
    const GLsizei stride = GLsizei(sizeof(float)) * layout.floats;
    const float* first = pair.store.data();
    if (on) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, stride, first);
    } else {
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    if (layout.given & kNormalBit) {
        if (on) {
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, stride, first + layout.normal);
        } else {
            glDisableClientState(GL_NORMAL_ARRAY);
        }
    }
    for (int i = 0; i < kTextureUnits; ++i) {
        if (!(layout.given & textureBit(i))) continue;
        glClientActiveTexture(GLenum(GL_TEXTURE0 + i));
        if (on) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(3, GL_FLOAT, stride, first + layout.texCoords[i]);
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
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
    pair.store.clear();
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
    if (pair.store.empty()) pair.layout = layoutOf(pair.given);
    const Layout& layout = pair.layout;
    const float position[3] = {x, y, z};
    append(position, 3);
    if (layout.given & kNormalBit) append(pair.latest.normal, 3);
    for (int i = 0; i < kTextureUnits; ++i)
        if (layout.given & textureBit(i)) append(pair.latest.texCoords[i], 3);
}

void end() {
    if (!pair.store.empty()) {
        setClientArrays(true);
        glDrawArrays(pair.mode, 0, GLsizei(pair.store.size() / size_t(pair.layout.floats)));
        setClientArrays(false);
    }
    leaveCurrentValues();
}

}  // namespace vertexArrays
