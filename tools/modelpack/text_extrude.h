// Extruded 3D text: a word's glyph outlines from a DejaVu font (FreeType),
// flattened into polygons, capped front and back through GLU's tessellator
// and closed by side walls. Depends on FreeType, GLU and mesh_builder.h.
#pragma once
#include <string>
#include <vector>

#include "mesh_builder.h"

namespace modelpack {

struct Point2 {
    float x = 0, y = 0;
};

// A word's outline in em units (x to the right, y up, baseline at 0), each
// contour closed implicitly and turning so that the letter lies to its left.
struct WordOutline {
    std::vector<std::vector<Point2>> contours;
    float width = 0;  // pen advance of the whole word
};

// Reads the glyphs of `word` from the font file (a DejaVu file name such as
// "DejaVuSans-Bold.ttf"), with kerning, splitting every curve into
// `curveSteps` straight pieces. False with a reason when the font or a glyph
// cannot be had.
bool wordOutline(const std::string& word, const std::string& fontFile, int curveSteps, WordOutline* outline,
                 std::string* error);

// Splits the outline's longest edges at their middles, one at a time, until
// it has `points` points in all; an outline that has as many already is
// left alone.
void refineOutline(WordOutline* outline, size_t points);
size_t outlinePointCount(const WordOutline& outline);

// How the solid's faces share corners: along each cap and each wall strip
// (smooth walls), or not at all, every cap triangle and wall quad with
// corners of its own (flat-lit facets with crisp edges).
enum class Corners { Shared, PerFace };

// Adds the outline as a solid `depth` thick: the front cap at z = +depth / 2
// facing +z, the back cap facing -z, side walls facing outwards. Caps map the
// texture by their x, y at `uvPerUnit`; walls run it along the outline.
// False with a reason if the tessellator fails.
bool extrude(MeshBuilder& mesh, const WordOutline& outline, float depth, float uvPerUnit, Corners corners,
             std::string* error);

}  // namespace modelpack
