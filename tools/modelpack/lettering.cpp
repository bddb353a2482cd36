// Extruded lettering: the show's title and the greeting words.
#include "families.h"
#include "text_extrude.h"

namespace modelpack {
namespace {

// The caustics tunnel puts its sparkles on the title's vertices 0 ... 1448,
// one each, so the title carries exactly this many.
constexpr size_t kTitleVertices = 1450;

// Letters `height` tall (an em), `depth` thick, centred on the origin,
// reading along +x with the front facing +z.
struct Lettering {
    std::string word, font;
    float height, depth, uvPerUnit;
    Corners corners;
};

bool addWord(const Lettering& lettering, const WordOutline& outline, MeshBuilder* mesh, std::string* error) {
    MeshBuilder::Mark start = mesh->mark();
    if (!extrude(*mesh, outline, lettering.depth / lettering.height, lettering.uvPerUnit * lettering.height,
                 lettering.corners, error))
        return false;
    mesh->place(start, scaling(lettering.height) * translation({-outline.width / 2, -0.35f, 0}));
    return true;
}

bool extrudedWord(const Lettering& lettering, MeshBuilder* mesh, std::string* error) {
    WordOutline outline;
    if (!wordOutline(lettering.word, lettering.font, 4, &outline, error)) return false;
    return addWord(lettering, outline, mesh, error);
}

// The word with exactly `vertices` vertices: curves in as many pieces as
// the count allows, then the longest edges split until the count is met.
bool extrudedWordWithVertices(const Lettering& lettering, size_t vertices, MeshBuilder* mesh, std::string* error) {
    for (int curveSteps = 4; curveSteps >= 1; --curveSteps) {
        WordOutline outline;
        if (!wordOutline(lettering.word, lettering.font, curveSteps, &outline, error)) return false;
        for (size_t points = outlinePointCount(outline);; ++points) {
            refineOutline(&outline, points);
            MeshBuilder trial;
            if (!addWord(lettering, outline, &trial, error)) return false;
            if (trial.vertexCount() > vertices) break;
            if (trial.vertexCount() == vertices) return addWord(lettering, outline, mesh, error);
        }
    }
    if (error) *error = "no outline of \"" + lettering.word + "\" gives " + std::to_string(vertices) + " vertices";
    return false;
}

}  // namespace

bool title(MeshBuilder* mesh, std::string* error) {
    // The title scene turns the mesh 90 degrees about y before it faces the
    // camera, so the word reads along +z with its front facing -x. Every
    // face has corners of its own: flat-lit facets with crisp edges.
    mesh->beginRange("BUK.BMP");
    MeshBuilder::Mark start = mesh->mark();
    const Lettering lettering{"KORVINE", "DejaVuSans-Bold.ttf", 1.1f, 0.4f, 0.6f, Corners::PerFace};
    if (!extrudedWordWithVertices(lettering, kTitleVertices, mesh, error)) return false;
    mesh->place(start, rotationY(-kPi / 2));
    return true;
}

bool greetingWord(const std::string& word, MeshBuilder* mesh, std::string* error) {
    mesh->beginRange("WOOD.BMP");
    return extrudedWord({word, "DejaVuSerif-Bold.ttf", 1.0f, 0.3f, 1.0f, Corners::Shared}, mesh, error);
}

}  // namespace modelpack
