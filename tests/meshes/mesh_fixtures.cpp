/*
 * Builds small test meshes and packs, and reads back what GL draws. addSquare numbers its four new
 * corners from the mesh's current vertex count, so squareRow can call it once per square into one
 * mesh. packOf runs meshes through the pack writer. feedback puts GL into feedback mode around a
 * draw callback and flattens the returned tokens into a list of vertices.
 */
#include "mesh_fixtures.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

namespace meshtest {

void addSquare(modelpack::Mesh* mesh, float x, float y, float size, float z) {
    // Indices are 16-bit and start at the vertex count so far: the third square's corners are 8 to
    // 11.
    const uint16_t first = uint16_t(mesh->positions.size());
    mesh->positions.push_back({x, y, z});
    mesh->positions.push_back({x + size, y, z});
    mesh->positions.push_back({x + size, y + size, z});
    mesh->positions.push_back({x, y + size, z});
    mesh->texCoords.insert(mesh->texCoords.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Faces (0,3,1) and (1,3,2), counted from first, split the square along its 1 to 3 diagonal.
    mesh->faces.push_back({first, uint16_t(first + 3), uint16_t(first + 1)});
    mesh->faces.push_back({uint16_t(first + 1), uint16_t(first + 3), uint16_t(first + 2)});
}

modelpack::Mesh squareRow(const std::string& name, int squares, const std::string& texture) {
    modelpack::Mesh mesh;
    mesh.name = name;
    for (int i = 0; i < squares; ++i) addSquare(&mesh, float(i), 0, 0.8f);
    // A single range from face 0 gives every square the same texture.
    mesh.ranges = {{0, texture}};
    mesh.centreX = mesh.centreY = mesh.centreZ = 0;
    return mesh;
}

std::vector<uint8_t> packOf(const std::vector<modelpack::Mesh>& meshes) {
    std::vector<uint8_t> pack;
    std::string error;
    // On refusal the writer's message fails the test, and whatever the writer left in pack is
    // still returned.
    EXPECT_TRUE(modelpack::writePack(meshes, &pack, &error)) << error;
    return pack;
}

void useFlatProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-4, 4, -3, 3, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

std::vector<FeedbackVertex> feedback(const std::function<void()>& draw) {
    // Room for 2^20 floats; if the draw emits more, glRenderMode returns a negative count and the
    // loop reads nothing.
    std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    std::vector<FeedbackVertex> vertices;
    for (GLint i = 0; i < used;) {
        const GLenum token = GLenum(buffer[i++]);
        // Polygon tokens carry their own vertex count and line tokens carry two vertices; a
        // pass-through token carries one value and no vertex.
        const int count = token == GL_POLYGON_TOKEN ? int(buffer[i++])
                          : token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN ? 2
                          : token == GL_PASS_THROUGH_TOKEN ? 0
                                                          : 1;
        if (token == GL_PASS_THROUGH_TOKEN) ++i;
        // In GL_3D feedback each vertex is three floats: window x, window y and depth.
        for (int k = 0; k < count; ++k, i += 3) vertices.push_back({buffer[i], buffer[i + 1], buffer[i + 2]});
    }
    return vertices;
}

}  // namespace meshtest
