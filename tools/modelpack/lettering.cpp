// Extruded lettering: the show's title and the greeting words.
#include "families.h"
#include "text_extrude.h"

namespace modelpack {
namespace {

// Letters `height` tall (an em), `depth` thick, centred on the origin,
// reading along +x with the front facing +z.
bool extrudedWord(const std::string& word, const std::string& font, float height, float depth, float uvPerUnit,
                  MeshBuilder* mesh, std::string* error) {
    WordOutline outline;
    if (!wordOutline(word, font, 4, &outline, error)) return false;
    MeshBuilder::Mark start = mesh->mark();
    if (!extrude(*mesh, outline, depth / height, uvPerUnit * height, error)) return false;
    mesh->place(start, scaling(height) * translation({-outline.width / 2, -0.35f, 0}));
    return true;
}

}  // namespace

bool title(MeshBuilder* mesh, std::string* error) {
    // The title scene turns the mesh 90 degrees about y before it faces the
    // camera, so the word reads along +z with its front facing -x.
    mesh->beginRange("BUK.BMP");
    MeshBuilder::Mark start = mesh->mark();
    if (!extrudedWord("KORVINE", "DejaVuSans-Bold.ttf", 1.1f, 0.4f, 0.6f, mesh, error)) return false;
    mesh->place(start, rotationY(-kPi / 2));
    return true;
}

bool greetingWord(const std::string& word, MeshBuilder* mesh, std::string* error) {
    mesh->beginRange("WOOD.BMP");
    return extrudedWord(word, "DejaVuSerif-Bold.ttf", 1.0f, 0.3f, 1.0f, mesh, error);
}

}  // namespace modelpack
