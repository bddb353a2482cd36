// The model pack parser and the bank's geometry: records, ranges, normals,
// bounds and centring. Pure: no GL, no file I/O, no texture bank.
#include "meshes/mesh_bank.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "meshes/pack_cursor.h"
#include "meshes/unit_vector.h"
#include "program/diagnostics.h"

MeshBank meshBank;

namespace {

// Scratch for the normals of the mesh being loaded: face normals by face
// number 1..9999, and per vertex its face count followed by the faces.
Vec3 faceNormalTable[MeshBank::kMaxFaces + 1];
uint16_t vertexFaceTable[MeshBank::kMaxVertices][MeshBank::kMaxFacesPerVertex + 1];

constexpr size_t kStoredVertexBytes = 4 * 3 + 2 * 2;
constexpr size_t kStoredFaceBytes = 2 * 3;
constexpr float kBoundsStart = 50000000.0f;

void copyName(char* out, const char* name, size_t capacity) {
    const size_t length = strnlen(name, capacity - 1);
    std::memcpy(out, name, length);
    out[length] = '\0';
}

}  // namespace

int MeshBank::find(const char* name) const {
    for (int i = 0; i < recordCount; ++i) {
        if (std::strcmp(records[i].name, name) == 0) return i;
    }
    return -1;
}

int MeshBank::add(const char* name) {
    if (recordCount >= kMaxMeshes) return -1;
    if (records.capacity() == 0) records.reserve(kMaxMeshes);
    records.emplace_back();
    MeshRecord& record = records.back();
    copyName(record.name, name, MeshRecord::kNameCapacity);
    record.cullBackFaces = record.colorR = record.colorG = record.colorB = 0;
    record.centreModeX = record.centreModeY = record.centreModeZ = 0;
    vertexCounts[recordCount] = faceCounts[recordCount] = 0;
    return recordCount++;
}

int MeshBank::rangeEnd(int index, int range) const {
    return range < rangeCount(index) ? rangeStarts[index][range + 1] : faceCounts[index];
}

const char* MeshBank::rangeTextureName(int index, int range) const {
    if (!valid(index) || range < 1 || range > rangeCount(index)) return "";
    return rangeTextureNames[index][range];
}

void MeshBank::setRangeTexture(int index, int range, int textureIndex) {
    if (!valid(index) || range < 1 || range >= kRangeNameSlots) return;
    rangeTextures[index][range] = textureIndex;
}

void MeshBank::reset() {
    records.clear();
    recordCount = 0;
    meshCount = 0;
    firstProblem.clear();
}

int MeshBank::parsePack(const uint8_t* data, size_t length) {
    reset();
    bool nameTooLong[kMaxMeshes] = {};
    PackCursor in(data, length);
    const int declared = in.u16();
    if (in.shortRead()) report("model pack: empty, no meshes");
    if (declared > kMaxMeshes) {
        report("model pack: %d entries, only the first %d are kept", declared, kMaxMeshes);
    }
    for (int i = 0; i < declared; ++i) {
        if (!readHeader(in, i < kMaxMeshes ? &nameTooLong[i] : nullptr)) {
            report("model pack: header of entry %d is cut short", i);
            break;
        }
    }
    for (int i = 0; i < recordCount; ++i) {
        if (in.shortRead()) {
            reject(i, "the pack ends before its geometry");
            continue;
        }
        // A block is read even when its entry is rejected, to reach the next.
        const bool loaded = loadGeometry(in, i, 1.0f);
        if (nameTooLong[i]) clearMesh(i);
        if (!loaded || nameTooLong[i]) continue;
        const MeshRecord& modes = records[find(records[i].name)];
        centre(i, modes.centreModeX, modes.centreModeY, modes.centreModeZ);
    }
    meshCount = recordCount;
    return meshCount;
}

// One header entry; `nameTooLong` is null for an entry beyond the bank's
// capacity, which is read and dropped. The values go to the first record of
// that name, so a repeated name leaves its own record with zero values. A
// name too long for a record keeps its slot (cut short) and is flagged so
// the entry's geometry is dropped.
bool MeshBank::readHeader(PackCursor& in, bool* nameTooLong) {
    char name[MeshRecord::kNameCapacity];
    const size_t nameLength = in.string(name, sizeof name);
    uint16_t values[7];
    for (uint16_t& value : values) value = in.u16();
    in.u32();  // block size: the geometry block describes its own length
    if (in.shortRead()) return false;
    if (!nameTooLong) return true;
    const int index = add(name);
    if (nameLength > size_t(kMaxNameLength)) {
        reject(index, "its name is longer than 99 characters");
        *nameTooLong = true;
        return true;
    }
    MeshRecord& target = records[find(name)];
    int16_t* fields[7] = {&target.cullBackFaces, &target.colorR, &target.colorG, &target.colorB,
                          &target.centreModeX, &target.centreModeY, &target.centreModeZ};
    for (int k = 0; k < 7; ++k) *fields[k] = int16_t(values[k]);
    return true;
}

// Reads one geometry block into mesh `index`. A block that breaks a limit
// is still walked to its end, so the next entry is read from its own start.
bool MeshBank::loadGeometry(PackCursor& in, int index, float scale) {
    in.u16();  // reserved
    const int faces = in.u16();
    const int vertices = in.u16();
    const bool rangesFit = loadTextureRanges(in, index);
    const size_t dataBytes = size_t(vertices) * kStoredVertexBytes + size_t(faces) * kStoredFaceBytes;
    const char* problem = nullptr;
    if (in.shortRead()) problem = "the pack ends inside its texture ranges";
    else if (!rangesFit) problem = "its texture ranges break the format or the limits";
    else if (vertices > kMaxVertices || faces > kMaxFaces) problem = "it has more than 10000 vertices or 9999 faces";
    else if (rangeStarts[index][rangeCount(index)] > faces) problem = "a texture range starts beyond its faces";
    if (problem) {
        in.skip(dataBytes);
        reject(index, problem);
        return false;
    }
    faceCounts[index] = int16_t(faces);
    vertexCounts[index] = int16_t(vertices);
    if (!loadVertices(in, index, scale) || !loadFaces(in, index)) return false;
    if (!computeNormals(index)) return false;
    computeBounds(index);
    return true;
}

// Slot 0 of rangeStarts holds the range count n, slots 1..n the ranges'
// first faces and slot n + 1 a terminating 0. False (the ranges walked but
// not kept) when there are too many, a name is too long, or the starts
// go backwards.
bool MeshBank::loadTextureRanges(PackCursor& in, int index) {
    const int count = in.u16();
    bool fits = count <= kMaxRanges;
    int previousStart = 0;
    for (int r = 1; r <= count; ++r) {
        const int start = in.u16();
        char name[kTextureNameCapacity];
        const size_t nameLength = in.string(name, sizeof name);
        fits = fits && nameLength <= size_t(kMaxTextureNameLength) && start >= previousStart;
        previousStart = start;
        if (r <= kMaxRanges) {
            rangeStarts[index][r] = start;
            std::memcpy(rangeTextureNames[index][r], name, sizeof name);
        }
    }
    if (!fits || in.shortRead()) return false;
    rangeStarts[index][0] = count;
    rangeStarts[index][count + 1] = 0;
    return true;
}

bool MeshBank::loadVertices(PackCursor& in, int index, float scale) {
    MeshRecord& mesh = records[index];
    const double divisor = double(scale) * 65535.0;
    for (int v = 0; v < vertexCounts[index]; ++v) {
        const uint32_t x = in.u32(), z = in.u32(), y = in.u32();
        mesh.positions[v].set(float(x / divisor), float(y / divisor), float(z / divisor));
        mesh.texCoords[v][0] = float(in.u16() / 256.0);
        mesh.texCoords[v][1] = float(in.u16() / 256.0);
    }
    clearPositionsFrom(index, vertexCounts[index]);
    if (in.shortRead()) reject(index, "the pack ends inside its vertices");
    return !in.shortRead();
}

bool MeshBank::loadFaces(PackCursor& in, int index) {
    MeshRecord& mesh = records[index];
    bool cornersExist = true;
    for (int f = 1; f <= faceCounts[index]; ++f) {
        for (uint16_t& corner : mesh.faces[f]) {
            corner = in.u16();
            cornersExist = cornersExist && corner < vertexCounts[index];
        }
    }
    if (in.shortRead()) {
        reject(index, "the pack ends inside its faces");
        return false;
    }
    if (!cornersExist) reject(index, "a face names a vertex beyond its vertex count");
    return cornersExist;
}

// Vertex normals: the mean of the unit normals of the faces around each
// vertex, scaled to unit length. A vertex that no face uses (or whose faces
// cancel out or have no area) points along +z.
bool MeshBank::computeNormals(int index) {
    MeshRecord& mesh = records[index];
    const int faces = faceCounts[index], vertices = vertexCounts[index];
    for (int f = 1; f <= faces; ++f) {
        const uint16_t* corner = mesh.faces[f];
        faceNormalTable[f] = faceNormal(mesh.positions[corner[0]], mesh.positions[corner[1]],
                                        mesh.positions[corner[2]]);
    }
    for (int v = 0; v < vertices; ++v) vertexFaceTable[v][0] = 0;
    for (int f = 1; f <= faces; ++f) {
        for (uint16_t corner : mesh.faces[f]) {
            uint16_t* row = vertexFaceTable[corner];
            if (row[0] == kMaxFacesPerVertex) {
                reject(index, "a vertex is shared by more than 29 faces");
                return false;
            }
            row[++row[0]] = uint16_t(f);
        }
    }
    for (int v = 0; v < vertices; ++v) {
        const uint16_t* row = vertexFaceTable[v];
        Vec3 sum;
        for (int k = 1; k <= row[0]; ++k) sum = sum.plus(faceNormalTable[row[k]]);
        const float share = row[0] > 0 ? 1.0f / row[0] : 0.0f;
        mesh.normals[v] = unitOr({sum.x * share, sum.y * share, sum.z * share}, {0, 0, 1});
    }
    return true;
}

Vec3 MeshBank::faceNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
    return unitOr(b.minus(a).cross(b.minus(c)), {0, 0, 0});
}

void MeshBank::computeBounds(int index) {
    if (!valid(index)) return;
    MeshBounds box = {kBoundsStart, -kBoundsStart, kBoundsStart, -kBoundsStart, kBoundsStart, -kBoundsStart};
    for (int v = 0; v < vertexCounts[index]; ++v) {
        const Vec3& p = records[index].positions[v];
        if (p.x > box.maxX) box.maxX = p.x;
        if (p.x < box.minX) box.minX = p.x;
        if (p.y > box.maxY) box.maxY = p.y;
        if (p.y < box.minY) box.minY = p.y;
        if (p.z > box.maxZ) box.maxZ = p.z;
        if (p.z < box.minZ) box.minZ = p.z;
    }
    bounds[index] = box;
}

namespace {

// How far an axis moves for its centring mode.
float centringShift(int mode, float minimum, float maximum) {
    if (mode == 1) return minimum + (maximum - minimum) / 2;
    if (mode == 2) return minimum;
    return 0;
}

}  // namespace

void MeshBank::centre(int index, int modeX, int modeY, int modeZ) {
    if (!valid(index)) return;
    const MeshBounds& box = bounds[index];
    const Vec3 shift(centringShift(modeX, box.minX, box.maxX), centringShift(modeY, box.minY, box.maxY),
                     centringShift(modeZ, box.minZ, box.maxZ));
    MeshRecord& mesh = records[index];
    for (int v = 0; v < vertexCounts[index]; ++v) mesh.positions[v] = mesh.positions[v].minus(shift);
    computeBounds(index);
}

void MeshBank::report(const char* format, ...) {
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    if (firstProblem.empty()) firstProblem = line;
    if (reportProblems) diagnostics::print("%s", line);
}

void MeshBank::reject(int index, const char* reason) {
    report("model pack: mesh %d \"%s\" is left empty: %s", index, records[index].name, reason);
    clearMesh(index);
}

// A key-frame draw reads the second mesh's positions up to the first mesh's
// vertex count, so positions past a mesh's own count read as zero.
void MeshBank::clearPositionsFrom(int index, int first) {
    std::fill(records[index].positions + first, records[index].positions + kMaxVertices, Vec3());
}

void MeshBank::clearMesh(int index) {
    clearPositionsFrom(index, 0);
    vertexCounts[index] = 0;
    faceCounts[index] = 0;
    rangeStarts[index][0] = 0;
    rangeStarts[index][1] = 0;
    computeBounds(index);
}
