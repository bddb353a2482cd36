// vertexArrays against immediate mode in a real GL context: the same calls
// draw the same pixels and leave the same current values, drawn at once or
// from a display list, and every client array is off after a draw. (That a
// frame no longer depends on what the process drew before it is checked on
// the show itself: tests/golden/continuity_test.cpp, the segment joins.)
#include <epoxy/gl.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/frame_state.h"
#include "gldraw/vertex_arrays.h"
#include "support/gl_test_context.h"

namespace {

// One way of sending vertices: immediate mode or the arrays.
struct Api {
    const char* name;
    void (*begin)(GLenum);
    void (*texCoord)(GLenum unit, float s, float t, float r);
    void (*normal)(float x, float y, float z);
    void (*vertex)(float x, float y, float z);
    void (*end)();
};

const Api kImmediate{"immediate mode", glBegin,
                     [](GLenum unit, float s, float t, float r) { glMultiTexCoord3f(unit, s, t, r); },
                     glNormal3f, glVertex3f, glEnd};
const Api kArrays{"vertex arrays", vertexArrays::begin, vertexArrays::multiTexCoord, vertexArrays::normal,
                  [](float x, float y, float z) { vertexArrays::vertex(x, y, z); }, vertexArrays::end};

using Picture = std::vector<uint8_t>;

Picture readPicture() {
    Picture picture(size_t(frameState.width()) * frameState.height() * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frameState.width(), frameState.height(), GL_RGB, GL_UNSIGNED_BYTE, picture.data());
    return picture;
}

size_t differingValues(const Picture& a, const Picture& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

class VertexArraysTest : public test::GlTest {
protected:
    void SetUp() override {
        test::GlTest::SetUp();
        glViewport(0, 0, frameState.width(), frameState.height());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.1, 0.1, -0.075, 0.075, 0.1, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glColor3ub(200, 160, 120);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture());
        glEnable(GL_TEXTURE_2D);
    }
    void TearDown() override {
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
    }

    // A 64 x 64 texture of fine stripes, filtered linearly, so that texture
    // coordinates a rounding apart land on other colours.
    static GLuint texture() {
        static const GLuint name = [] {
            std::vector<uint8_t> texels(64 * 64 * 3);
            for (int i = 0; i < 64 * 64; ++i)
                for (int c = 0; c < 3; ++c) texels[size_t(i) * 3 + c] = uint8_t((i * 37 + c * 91) % 251);
            GLuint t = 0;
            glGenTextures(1, &t);
            glBindTexture(GL_TEXTURE_2D, t);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 64, 64, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
            return t;
        }();
        return name;
    }
};

// The calls of the cases below: a quad, triangles and a polygon, with
// texture coordinates on one to three units and normals, some given once
// before the first vertex, some after the last one.
void texturedQuads(const Api& api) {
    api.begin(GL_QUADS);
    for (int i = 0; i < 40; ++i) {
        const float a = 0.15f * float(i), c = std::cos(a), s = std::sin(a), z = i % 2 ? -1.0f : -0.12f;
        api.texCoord(GL_TEXTURE0, 0, 0, 0);
        api.vertex(c * 0.02f, s * 0.02f, z);
        api.texCoord(GL_TEXTURE0, 1, 0, 0);
        api.vertex(c * 3, s * 3, -4);
        api.texCoord(GL_TEXTURE0, 1, 1, 0);
        api.vertex(c * 3 - s * 0.4f, s * 3 + c * 0.4f, -4);
        api.texCoord(GL_TEXTURE0, 0, 1, 0.5f);
        api.vertex(c * 0.02f - s * 0.01f, s * 0.02f + c * 0.01f, z);
    }
    api.end();
}

void litTrianglesOnThreeUnits(const Api& api) {
    api.begin(GL_TRIANGLES);
    api.texCoord(GL_TEXTURE2, 0.25f, 0.75f, 1);  // once, for every vertex
    for (int i = 0; i < 30; ++i) {
        const float x = -1.5f + 0.1f * float(i);
        for (int k = 0; k < 3; ++k) {
            api.texCoord(GL_TEXTURE0, 0.1f * float(k), 0.03f * float(i), 0);
            api.texCoord(GL_TEXTURE1, 0.5f, 0.1f * float(k), 0.2f);
            api.normal(std::sin(0.2f * float(i + k)), std::cos(0.2f * float(i + k)), 0.5f);
            api.vertex(x + (k == 1 ? 0.3f : 0), k == 2 ? 1.0f : -1.0f, -2 - 0.05f * float(k));
        }
    }
    api.normal(0, 0, -1);  // after the last vertex: only the current value
    api.end();
}

void polygon(const Api& api) {
    api.begin(GL_POLYGON);
    for (int i = 0; i < 7; ++i) {
        const float a = 0.9f * float(i);
        api.texCoord(GL_TEXTURE0, std::cos(a), std::sin(a), 0);
        api.vertex(std::cos(a), std::sin(a) * 0.7f, -2);
    }
    api.end();
}

void noVertex(const Api& api) {
    api.begin(GL_TRIANGLES);
    api.texCoord(GL_TEXTURE1, 0.5f, 0.25f, 0.125f);
    api.normal(0, 1, 0);
    api.end();
}

// A display list of immediate-mode calls leaves the last vertex's values
// current, not values given after it (Mesa's lists), where the arrays'
// list leaves the values given last; the show's lists give none after the
// last vertex.
const struct Case {
    const char* name;
    void (*calls)(const Api&);
    bool givesValuesAfterTheLastVertex;
} kCases[] = {
    {"textured quads crossing the near plane", texturedQuads, false},
    {"lit triangles with coordinates on three units", litTrianglesOnThreeUnits, true},
    {"a polygon", polygon, false},
    {"a pair without vertices", noVertex, true},
};

// The values GL keeps between draws that a pair may change.
std::vector<float> currentValues() {
    std::vector<float> values(4);
    glGetFloatv(GL_CURRENT_COLOR, values.data());
    float normal[3];
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    values.insert(values.end(), normal, normal + 3);
    for (int unit = 0; unit < vertexArrays::kTextureUnits; ++unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        float coordinates[4];
        glGetFloatv(GL_CURRENT_TEXTURE_COORDS, coordinates);
        values.insert(values.end(), coordinates, coordinates + 4);
    }
    glActiveTexture(GL_TEXTURE0);
    return values;
}

// Puts the current values to ones no case gives.
void resetCurrentValues() {
    glNormal3f(0.3f, 0.3f, 0.3f);
    for (int unit = 0; unit < vertexArrays::kTextureUnits; ++unit)
        glMultiTexCoord4f(GLenum(GL_TEXTURE0 + unit), 0.7f, 0.6f, 0.5f, 0.9f);
}

struct Outcome {
    Picture picture;
    std::vector<float> current;
};

// Draws the case through `api`, at once or compiled into a display list
// and called, with lighting on (so normals count), on a cleared screen.
Outcome draw(const Case& c, const Api& api, bool fromList) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    resetCurrentValues();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    if (fromList) {
        const GLuint list = glGenLists(1);
        glNewList(list, GL_COMPILE);
        c.calls(api);
        glEndList();
        resetCurrentValues();
        glCallList(list);
        glDeleteLists(list, 1);
    } else {
        c.calls(api);
    }
    Outcome outcome{readPicture(), currentValues()};
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
    return outcome;
}

TEST_F(VertexArraysTest, DrawTheSamePixelsAndLeaveTheSameCurrentValuesAsImmediateMode) {
    for (const Case& c : kCases) {
        for (bool fromList : {false, true}) {
            const std::string how = std::string(c.name) + (fromList ? ", from a display list" : ", drawn at once");
            const Outcome expected = draw(c, kImmediate, fromList), actual = draw(c, kArrays, fromList);
            EXPECT_EQ(differingValues(actual.picture, expected.picture), 0u) << how;
            if (!fromList || !c.givesValuesAfterTheLastVertex) EXPECT_EQ(actual.current, expected.current) << how;
        }
    }
}

TEST_F(VertexArraysTest, LeaveEveryClientArrayOffAndClientUnitZeroActive) {
    glClientActiveTexture(GL_TEXTURE0);
    for (const Case& c : kCases) {
        c.calls(kArrays);
        for (GLenum array : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY})
            EXPECT_FALSE(glIsEnabled(array)) << c.name;
        for (int unit = 0; unit < vertexArrays::kTextureUnits; ++unit) {
            glClientActiveTexture(GLenum(GL_TEXTURE0 + unit));
            EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY)) << c.name << ", unit " << unit;
        }
        glClientActiveTexture(GL_TEXTURE0);
        c.calls(kArrays);
        GLint active = 0;
        glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &active);
        EXPECT_EQ(active, GL_TEXTURE0) << c.name;
    }
}

}  // namespace
