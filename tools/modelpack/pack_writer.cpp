// Serialisation and checks for the model pack; see pack_writer.h.
#include "pack_writer.h"

#include <algorithm>
#include <cmath>

namespace modelpack {
namespace {

// Largest value a u16 count field holds; meshes, faces, vertices and ranges beyond it are refused,
// so the narrowing casts below never wrap.
constexpr size_t kMaxStoredCount = 65535;

// Low byte first (little-endian): 0x1234 is written as 0x34, then 0x12.
void putU16(std::vector<uint8_t>* out, uint16_t value) {
    out->push_back(static_cast<uint8_t>(value));
    out->push_back(static_cast<uint8_t>(value >> 8));
}

// Little-endian like putU16: shifts 0, 8, 16 and 24 give the four bytes from lowest to highest.
void putU32(std::vector<uint8_t>* out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

// The bytes are followed by one NUL terminator, so an embedded NUL could not be told apart from
// it; checkFormat refuses such names.
void putString(std::vector<uint8_t>* out, const std::string& text) {
    out->insert(out->end(), text.begin(), text.end());
    out->push_back(0);
}

uint32_t quantisePosition(float value) {
    return static_cast<uint32_t>(std::llround(static_cast<double>(value) * kPositionScale));
}

// Same rounding at 256 per unit: 0.5 stores 128 and 255.99 stores 65533.
uint16_t quantiseTexCoord(float value) {
    return static_cast<uint16_t>(std::lround(static_cast<double>(value) * kTexCoordScale));
}

// Writes the reason only when the caller passed an error string, and returns false so a check can
// end with return fail(...).
bool fail(std::string* error, const std::string& reason) {
    if (error) *error = reason;
    return false;
}

// Values within the range survive rounding into the stored unsigned field.
bool representable(float value, double scale, double limit) {
    // NaN and infinities have no stored form, so they are refused before any rounding.
    if (!std::isfinite(value)) return false;
    // The rounded stored value is tested, not the float, so a position of -1e-6 becomes -0.0655,
    // rounds to -0.0, passes the >= 0 test and is stored as 0.
    double stored = std::round(static_cast<double>(value) * scale);
    // limit * scale is the field's maximum: 4294967295 for positions and 65535 for texture
    // coordinates.
    return stored >= 0.0 && stored <= limit * scale;
}

// Tests only what the byte layout needs and stops at the first problem, prefixing the mesh name;
// engine capacities are left to checkLoadable.
bool checkFormat(const Mesh& mesh, std::string* error) {
    const std::string where = "mesh \"" + mesh.name + "\": ";
    if (mesh.name.find('\0') != std::string::npos) return fail(error, where + "name holds a NUL");
    if (mesh.faces.size() > kMaxStoredCount) return fail(error, where + "too many faces");
    if (mesh.positions.size() > kMaxStoredCount) return fail(error, where + "too many vertices");
    if (mesh.ranges.size() > kMaxStoredCount) return fail(error, where + "too many ranges");
    // Each stored vertex pairs position i with texture coordinate i, so the two lists must have
    // the same length.
    if (mesh.texCoords.size() != mesh.positions.size())
        return fail(error, where + "texture coordinates must be one per position");
    for (const TextureRange& range : mesh.ranges)
        if (range.textureName.find('\0') != std::string::npos)
            return fail(error, where + "texture name holds a NUL");
    for (const Position& p : mesh.positions)
        for (float value : {p.x, p.y, p.z})
            if (!representable(value, kPositionScale, kMaxPosition))
                return fail(error, where + "position outside [0, 65537]");
    for (const TexCoord& t : mesh.texCoords)
        for (float value : {t.u, t.v})
            if (!representable(value, kTexCoordScale, kMaxTexCoord))
                return fail(error, where + "texture coordinate outside [0, 256)");
    return true;
}

// Header layout: the NUL-ended name, seven u16 fields in this fixed order (14 bytes), then the u32
// size of this mesh's geometry block.
void putHeader(std::vector<uint8_t>* out, const Mesh& mesh) {
    putString(out, mesh.name);
    for (uint16_t value : {mesh.cull, mesh.red, mesh.green, mesh.blue, mesh.centreX, mesh.centreY, mesh.centreZ})
        putU16(out, value);
    // The size is computed, not measured from writing, so geometryBlockSize must agree byte for
    // byte with putGeometry.
    putU32(out, static_cast<uint32_t>(geometryBlockSize(mesh)));
}

void putGeometry(std::vector<uint8_t>* out, const Mesh& mesh) {
    putU16(out, 0);  // reserved
    // These casts are exact because checkFormat capped each count at kMaxStoredCount.
    putU16(out, static_cast<uint16_t>(mesh.faces.size()));
    putU16(out, static_cast<uint16_t>(mesh.positions.size()));
    putU16(out, static_cast<uint16_t>(mesh.ranges.size()));
    for (const TextureRange& range : mesh.ranges) {
        putU16(out, range.startFace);
        putString(out, range.textureName);
    }
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const Position& p = mesh.positions[i];
        putU32(out, quantisePosition(p.x));
        putU32(out, quantisePosition(p.z));  // the file keeps z before y
        putU32(out, quantisePosition(p.y));
        putU16(out, quantiseTexCoord(mesh.texCoords[i].u));
        putU16(out, quantiseTexCoord(mesh.texCoords[i].v));
    }
    for (const Face& face : mesh.faces)
        for (uint16_t corner : {face.a, face.b, face.c}) putU16(out, corner);
}

}  // namespace

// Mirrors putGeometry: 8 bytes for the four u16 fields, 3 plus the name length per range, 16 per
// vertex and 6 per face. The TRI example gives 8 + 11 + 48 + 6 = 73.
size_t geometryBlockSize(const Mesh& mesh) {
    size_t size = 4 * 2;
    for (const TextureRange& range : mesh.ranges) size += 2 + range.textureName.size() + 1;
    size += mesh.positions.size() * (3 * 4 + 2 * 2);
    size += mesh.faces.size() * 3 * 2;
    return size;
}

// Every mesh is checked before any byte is written, so on failure out stays cleared. The pack is
// the u16 count, then all headers, then all geometry blocks in the same mesh order.
bool writePack(const std::vector<Mesh>& meshes, std::vector<uint8_t>* out, std::string* error) {
    out->clear();
    if (meshes.size() > kMaxStoredCount) return fail(error, "too many meshes");
    for (const Mesh& mesh : meshes)
        if (!checkFormat(mesh, error)) return false;
    putU16(out, static_cast<uint16_t>(meshes.size()));
    for (const Mesh& mesh : meshes) putHeader(out, mesh);
    for (const Mesh& mesh : meshes) putGeometry(out, mesh);
    return true;
}

bool checkLoadable(const Mesh& mesh, std::string* error) {
    const std::string where = "mesh \"" + mesh.name + "\": ";
    if (mesh.name.empty() || mesh.name.size() > kMaxNameLength) return fail(error, where + "bad name length");
    if (mesh.positions.size() > kMaxVertices) return fail(error, where + "too many vertices");
    if (mesh.faces.size() > kMaxFaces) return fail(error, where + "too many faces");
    if (mesh.ranges.empty() || mesh.ranges.size() > kMaxRanges) return fail(error, where + "bad range count");
    // ranges is known to be non-empty here, so front() is valid.
    if (mesh.ranges.front().startFace != 0) return fail(error, where + "first range must start at face 0");
    for (size_t r = 0; r < mesh.ranges.size(); ++r) {
        const TextureRange& range = mesh.ranges[r];
        if (range.textureName.size() > kMaxTextureNameLength)
            return fail(error, where + "texture name too long");
        // When there are no faces this test is skipped, and only the start-at-0 and ascending
        // rules apply.
        if (range.startFace >= mesh.faces.size() && !mesh.faces.empty())
            return fail(error, where + "range starts past the last face");
        // Starts must strictly ascend from 0 and stay below the face count, so every face falls in
        // exactly one range.
        if (r > 0 && range.startFace <= mesh.ranges[r - 1].startFace)
            return fail(error, where + "ranges must ascend");
    }
    // Counts corner uses per vertex; a face naming the same vertex twice counts twice.
    std::vector<size_t> facesPerVertex(mesh.positions.size(), 0);
    for (const Face& face : mesh.faces) {
        for (uint16_t corner : {face.a, face.b, face.c}) {
            // The index is tested first, so the counter below is never indexed out of range.
            if (corner >= mesh.positions.size()) return fail(error, where + "corner index past the vertices");
            if (++facesPerVertex[corner] > kMaxFacesPerVertex)
                return fail(error, where + "a vertex is used by more than 29 faces");
        }
    }
    return true;
}

// Subtracts each axis's minimum over all positions, so on each axis the lowest vertex lands
// exactly on 0 and the others stay non-negative. An empty mesh is left unchanged.
void moveToPositiveOctant(Mesh* mesh) {
    if (mesh->positions.empty()) return;
    Position low = mesh->positions.front();
    for (const Position& p : mesh->positions) {
        low.x = std::min(low.x, p.x);
        low.y = std::min(low.y, p.y);
        low.z = std::min(low.z, p.z);
    }
    for (Position& p : mesh->positions) {
        p.x -= low.x;
        p.y -= low.y;
        p.z -= low.z;
    }
}

}  // namespace modelpack
