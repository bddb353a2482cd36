// Extruded text for the model-pack builder; see text_extrude.h.
#include "text_extrude.h"

#include <GL/glu.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <memory>

namespace modelpack {
namespace {

// fontFile is appended to this directory as given.
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

// Collects one glyph's contours while FreeType walks its outline.
struct OutlineWalk {
    // Points into the WordOutline being built; moveTo appends a contour, and the other callbacks
    // add to the last one.
    std::vector<std::vector<Point2>>* contours;
    // The last point kept, which is where the next curve segment starts.
    Point2 pen;
    float scale;      // font units to em
    Point2 offset;    // the glyph's pen position in em
    // Each conic or cubic adds up to this many points, with t stepping by 1 / curveSteps.
    int curveSteps;

    // Example: at 2048 units per em (scale 1/2048), font-unit x 1024 on a glyph whose pen is at
    // 1.5 em maps to x 2.0.
    Point2 toEm(const FT_Vector* v) const {
        return {offset.x + v->x * scale, offset.y + v->y * scale};
    }
    // Skips a point within 1e-6 of the previous one on both axes, so zero-length edges never enter
    // a contour; pen moves only when a point is kept.
    void add(Point2 p) {
        std::vector<Point2>& contour = contours->back();
        if (!contour.empty() && std::fabs(contour.back().x - p.x) < 1e-6f && std::fabs(contour.back().y - p.y) < 1e-6f)
            return;
        contour.push_back(p);
        pen = p;
    }
};

OutlineWalk* walkOf(void* user) { return static_cast<OutlineWalk*>(user); }

// FreeType calls this at the start of each contour, so every call opens a new contour.
int moveTo(const FT_Vector* to, void* user) {
    OutlineWalk* walk = walkOf(user);
    walk->contours->emplace_back();
    walk->add(walk->toEm(to));
    return 0;
}

int lineTo(const FT_Vector* to, void* user) {
    walkOf(user)->add(walkOf(user)->toEm(to));
    return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    OutlineWalk* walk = walkOf(user);
    Point2 p0 = walk->pen, p1 = walk->toEm(control), p2 = walk->toEm(to);
    // k starts at 1 because the pen already holds the curve's start, and k = curveSteps lands on
    // the end point. With curveSteps 4 the samples are t = 0.25, 0.5, 0.75 and 1.
    for (int k = 1; k <= walk->curveSteps; ++k) {
        float t = static_cast<float>(k) / walk->curveSteps, s = 1 - t;
        // Quadratic Bezier: (1-t)^2 p0 + 2t(1-t) p1 + t^2 p2.
        walk->add({s * s * p0.x + 2 * s * t * p1.x + t * t * p2.x, s * s * p0.y + 2 * s * t * p1.y + t * t * p2.y});
    }
    return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    OutlineWalk* walk = walkOf(user);
    Point2 p0 = walk->pen, p1 = walk->toEm(c1), p2 = walk->toEm(c2), p3 = walk->toEm(to);
    for (int k = 1; k <= walk->curveSteps; ++k) {
        float t = static_cast<float>(k) / walk->curveSteps, s = 1 - t;
        // Cubic Bernstein weights; they sum to 1, so t = 1 gives exactly p3.
        float a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
        walk->add({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
    return 0;
}

// Drops a closing point that repeats the first, so every edge is real.
void closeContour(std::vector<Point2>& contour) {
    // Repeats while front and back match within 1e-6, but always keeps at least one point.
    while (contour.size() > 1 && std::fabs(contour.front().x - contour.back().x) < 1e-6f &&
           std::fabs(contour.front().y - contour.back().y) < 1e-6f)
        contour.pop_back();
}

// Overloaded so one deleter type serves both the library handle and the face handle held in
// unique_ptr.
struct FreeTypeDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// Triangles of the caps from GLU, as indices into a point list that the
// tessellator may extend where contours cross.
struct CapTessellation {
    // Every outline point in contour order, followed by the points the tessellator creates where
    // contours cross.
    std::vector<Point2> points;
    std::vector<int> corners;  // three per triangle
    bool failed = false;
    // Each int keeps its address while the vector reallocates, which matters because GLU holds the
    // pointer until it calls onVertex.
    std::vector<std::unique_ptr<int>> combined;  // stable storage for new point indices
};

// data is the int pointer given to gluTessVertex or returned by onCombine, so the point index is
// read through it.
void GLAPIENTRY onVertex(void* data, void* polygon) {
    static_cast<CapTessellation*>(polygon)->corners.push_back(*static_cast<int*>(data));
}

// Appends the crossing as a new point and gives GLU a pointer to its index. Neighbour vertices and
// weights are not used, since cap texture coordinates come from position alone.
void GLAPIENTRY onCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* polygon) {
    CapTessellation* cap = static_cast<CapTessellation*>(polygon);
    cap->points.push_back({static_cast<float>(coords[0]), static_cast<float>(coords[1])});
    cap->combined.push_back(std::make_unique<int>(static_cast<int>(cap->points.size() - 1)));
    *out = cap->combined.back().get();
}

// Marks the tessellation failed; tessellateCaps reports this once the polygon ends.
void GLAPIENTRY onError(GLenum, void* polygon) { static_cast<CapTessellation*>(polygon)->failed = true; }

// An edge-flag callback makes GLU hand out separate triangles only.
void GLAPIENTRY onEdgeFlag(GLboolean, void*) {}

// cap->points is filled before any combine can extend it, so flattened point i has index i. ids
// and coords are sized once because GLU keeps the addresses given to gluTessVertex until
// gluTessEndPolygon.
bool tessellateCaps(const WordOutline& outline, CapTessellation* cap) {
    std::vector<int> ids;
    for (const auto& contour : outline.contours)
        for (const Point2& p : contour) cap->points.push_back(p);
    ids.resize(cap->points.size());
    std::vector<GLdouble> coords(cap->points.size() * 3);
    GLUtesselator* tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(onVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(onCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(onError));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(onEdgeFlag));
    // Positive winding with normal +z fills counter-clockwise outer contours and leaves out
    // clockwise holes inside them, whose winding cancels to 0.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_POSITIVE);
    gluTessNormal(tess, 0, 0, 1);
    // cap is passed back as the last argument of every *_DATA callback.
    gluTessBeginPolygon(tess, cap);
    size_t index = 0;
    for (const auto& contour : outline.contours) {
        gluTessBeginContour(tess);
        for (size_t k = 0; k < contour.size(); ++k, ++index) {
            ids[index] = static_cast<int>(index);
            coords[index * 3] = contour[k].x;
            coords[index * 3 + 1] = contour[k].y;
            coords[index * 3 + 2] = 0;
            gluTessVertex(tess, &coords[index * 3], &ids[index]);
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    // Fails on any GLU error or on a corner count that does not split into triangles.
    return !cap->failed && cap->corners.size() % 3 == 0;
}

// Twice the signed area: positive when a, b, c turn counter-clockwise in the xy plane. For
// example, (0,0), (1,0), (0,1) gives 1.
float signedArea(Point2 a, Point2 b, Point2 c) { return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y); }

// Texture coordinates are planar (x and y times uvPerUnit) and the same on both caps.
void addCap(MeshBuilder& mesh, const CapTessellation& cap, float z, bool facingFront, float uvPerUnit,
            Corners corners) {
    auto cornerAt = [&](int point) {
        const Point2& p = cap.points[point];
        return mesh.vertex({p.x, p.y, z}, {p.x * uvPerUnit, p.y * uvPerUnit});
    };
    std::vector<int> shared;
    // Shared mode requests one vertex per point up front, including points no triangle uses;
    // triangles then index into that list.
    if (corners == Corners::Shared)
        for (size_t point = 0; point < cap.points.size(); ++point) shared.push_back(cornerAt(int(point)));
    for (size_t k = 0; k + 2 < cap.corners.size(); k += 3) {
        int a = cap.corners[k], b = cap.corners[k + 1], c = cap.corners[k + 2];
        float area = signedArea(cap.points[a], cap.points[b], cap.points[c]);
        // Drops slivers whose doubled area is below 1e-9.
        if (std::fabs(area) < 1e-9f) continue;
        // A cap facing +z needs counter-clockwise corners seen from +z; swapping b and c reverses
        // a triangle turned the wrong way for its side.
        if ((area > 0) != facingFront) std::swap(b, c);
        if (corners == Corners::Shared) {
            mesh.triangle(shared[a], shared[b], shared[c]);
            continue;
        }
        // Separate statements because C++ leaves the evaluation order of function arguments
        // unspecified; this fixes the order in which the three vertices are created.
        const int first = cornerAt(a), second = cornerAt(b), third = cornerAt(c);  // in this order
        mesh.triangle(first, second, third);
    }
}

void addWalls(MeshBuilder& mesh, const std::vector<Point2>& contour, float depth, float uvPerUnit, Corners corners) {
    const size_t n = contour.size();
    // along[k] is the perimeter length up to point k. along[n] includes the closing edge back to
    // point 0, so the seam gets a second vertex pair with u at the full perimeter.
    std::vector<float> along{0};
    for (size_t k = 1; k <= n; ++k)
        along.push_back(along.back() + std::hypot(contour[k % n].x - contour[k - 1].x, contour[k % n].y - contour[k - 1].y));
    auto front = [&](size_t k) {
        const Point2& p = contour[k % n];
        // Front vertices sit at z = +depth/2 with texture v = depth * uvPerUnit, and back ones at
        // -depth/2 with v = 0, so v spans the wall's depth.
        return mesh.vertex({p.x, p.y, depth / 2}, {along[k] * uvPerUnit, depth * uvPerUnit});
    };
    auto back = [&](size_t k) {
        const Point2& p = contour[k % n];
        return mesh.vertex({p.x, p.y, -depth / 2}, {along[k] * uvPerUnit, 0});
    };
    // The letter lies left of the contour's direction, so the wall faces right.
    if (corners == Corners::PerFace) {
        for (size_t k = 0; k < n; ++k) {
            // Named first for the same reason as in addCap: argument evaluation order is
            // unspecified.
            const int a = front(k), b = back(k), c = back(k + 1), d = front(k + 1);  // in this order
            mesh.quad(a, b, c, d);
        }
        return;
    }
    // Shared mode makes n + 1 front and n + 1 back vertices, so neighbouring quads share their
    // common edge.
    std::vector<int> fronts, backs;
    for (size_t k = 0; k <= n; ++k) {
        fronts.push_back(front(k));
        backs.push_back(back(k));
    }
    for (size_t k = 0; k < n; ++k) mesh.quad(fronts[k], backs[k], backs[k + 1], fronts[k + 1]);
}

}  // namespace

// If FreeType or the font fails to open, outline is left untouched. A missing glyph later returns
// false with outline holding the glyphs read so far.
bool wordOutline(const std::string& word, const std::string& fontFile, int curveSteps, WordOutline* outline,
                 std::string* error) {
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        if (error) *error = "cannot start FreeType";
        return false;
    }
    // library is declared before face, so the face is released first when both leave scope.
    std::unique_ptr<FT_LibraryRec_, FreeTypeDeleter> library(rawLibrary);
    FT_Face rawFace = nullptr;
    std::string path = std::string(kFontDir) + fontFile;
    if (FT_New_Face(library.get(), path.c_str(), 0, &rawFace) != 0) {
        if (error) *error = "cannot open font " + path;
        return false;
    }
    std::unique_ptr<FT_FaceRec_, FreeTypeDeleter> face(rawFace);

    *outline = WordOutline{};
    // Outlines load unscaled (FT_LOAD_NO_SCALE), so dividing by units per em makes one em one
    // unit.
    const float scale = 1.0f / face->units_per_EM;
    // The last two fields, shift and delta, are zero, so the callbacks receive font units
    // unchanged.
    FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
    float penX = 0;
    FT_UInt previous = 0;
    // Each byte is used as a character code; unsigned char keeps bytes above 127 from turning
    // negative.
    for (unsigned char ch : word) {
        // Glyph index 0 is FreeType's missing-glyph result and is treated as failure.
        FT_UInt glyph = FT_Get_Char_Index(face.get(), ch);
        if (glyph == 0 || FT_Load_Glyph(face.get(), glyph, FT_LOAD_NO_SCALE) != 0) {
            if (error) *error = std::string("no glyph for '") + static_cast<char>(ch) + "'";
            return false;
        }
        // Kerning applies only between consecutive glyphs, so the first glyph skips it; unscaled
        // kerning is in font units like the outline.
        if (previous != 0) {
            FT_Vector kern{};
            FT_Get_Kerning(face.get(), previous, glyph, FT_KERNING_UNSCALED, &kern);
            penX += kern.x * scale;
        }
        FT_Outline* glyphOutline = &face->glyph->outline;
        size_t firstContour = outline->contours.size();
        // offset places the glyph at the current pen in em; y stays on the baseline at 0.
        OutlineWalk walk{&outline->contours, {}, scale, {penX, 0}, curveSteps};
        FT_Outline_Decompose(glyphOutline, &funcs, &walk);
        // TrueType orientation means filled outer contours run clockwise. Reversing them makes the
        // outers counter-clockwise, which tessellateCaps' winding rule fills and addWalls reads as
        // the letter on its left.
        bool reversed = FT_Outline_Get_Orientation(glyphOutline) == FT_ORIENTATION_TRUETYPE;
        for (size_t c = firstContour; c < outline->contours.size(); ++c) {
            closeContour(outline->contours[c]);
            if (reversed) std::reverse(outline->contours[c].begin(), outline->contours[c].end());
        }
        penX += face->glyph->advance.x * scale;
        previous = glyph;
    }
    // The width is the final pen position, after the last glyph's advance.
    outline->width = penX;
    return true;
}

size_t outlinePointCount(const WordOutline& outline) {
    size_t points = 0;
    for (const auto& contour : outline.contours) points += contour.size();
    return points;
}

// Each pass scans every edge, including each contour's closing edge, and inserts the midpoint of
// the longest, adding one point until the total reaches points. Ties go to the first edge found: a
// unit square of 4 points asked for 6 first splits edge 0, then the old edge 1.
void refineOutline(WordOutline* outline, size_t points) {
    for (size_t have = outlinePointCount(*outline); have < points; ++have) {
        std::vector<Point2>* longestContour = nullptr;
        size_t longestEdge = 0;
        float longest = -1;
        for (auto& contour : outline->contours)
            for (size_t k = 0; k < contour.size(); ++k) {
                const Point2 &a = contour[k], &b = contour[(k + 1) % contour.size()];
                const float length = std::hypot(b.x - a.x, b.y - a.y);
                if (length > longest) longest = length, longestContour = &contour, longestEdge = k;
            }
        // No contour holds a point, so there is nothing to split.
        if (!longestContour) return;
        const Point2 &a = (*longestContour)[longestEdge], &b = (*longestContour)[(longestEdge + 1) % longestContour->size()];
        // middle is computed before insert, which may move the points that a and b refer to.
        const Point2 middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
        longestContour->insert(longestContour->begin() + std::ptrdiff_t(longestEdge + 1), middle);
    }
}

bool extrude(MeshBuilder& mesh, const WordOutline& outline, float depth, float uvPerUnit, Corners corners,
             std::string* error) {
    // Tessellates once and reuses the triangles for both caps; on failure nothing has been added
    // to mesh.
    CapTessellation cap;
    if (!tessellateCaps(outline, &cap)) {
        if (error) *error = "the tessellator rejected the outline";
        return false;
    }
    addCap(mesh, cap, depth / 2, true, uvPerUnit, corners);
    addCap(mesh, cap, -depth / 2, false, uvPerUnit, corners);
    // Contours of fewer than three points enclose no area and get no walls.
    for (const auto& contour : outline.contours)
        if (contour.size() >= 3) addWalls(mesh, contour, depth, uvPerUnit, corners);
    return true;
}

}  // namespace modelpack
