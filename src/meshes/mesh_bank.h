// MeshBank: every triangle mesh of the show, read once from the model pack
// into fixed-capacity records laid out for GL client arrays, with face and
// vertex normals, bounds, centring and per-range textures; plus the draws
// that put a mesh on screen (mesh_drawing.cpp).
//
// The pack parser (mesh_bank.cpp) is pure: bytes and a length in, no GL and
// no file I/O, so tests and fuzzers drive it directly. Reading the embedded
// resource and linking range textures to the texture bank sit one step above
// it (mesh_bank_linking.cpp). Depends on math/vec.h and the program's
// diagnostics (problems go to stderr); the draws also on GL, gldraw's
// vertex arrays, the texture bank, the frame state (the multitexture flag)
// and the
// translucent-triangle queue.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "math/vec.h"

class PackCursor;

// One mesh. Positions, texture coordinates and faces are tightly packed so
// they can be handed to glVertexPointer, glTexCoordPointer and
// glDrawElements as they are. Faces are numbered from 1; entry 0 is unused.
struct MeshRecord {
    static constexpr int kVertexCapacity = 20000;
    static constexpr int kFaceCapacity = 20000;
    static constexpr int kNameCapacity = 100;

    char name[kNameCapacity];
    Vec3 positions[kVertexCapacity];
    Vec3 normals[kVertexCapacity];
    float texCoords[kVertexCapacity][2];
    uint16_t faces[kFaceCapacity][3];
    int16_t cullBackFaces;
    int16_t colorR, colorG, colorB;
    int16_t centreModeX, centreModeY, centreModeZ;
};

// Makes records without writing to them: a record is 760 KB of fixed-size
// arrays of which a mesh fills only the front, and clearing (or building
// each Vec3) would fault in every page of it. A record is plain bytes, so
// the allocated storage holds it as it is; MeshBank::add sets the fields
// that are read before they are filled.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) {}
    template <class U>
    void construct(U*) {}
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

struct MeshBounds {
    float minX, maxX, minY, maxY, minZ, maxZ;
};

class MeshBank {
public:
    static constexpr int kMaxMeshes = 50;
    // The normal computation's scratch tables bound every loadable mesh.
    static constexpr int kMaxVertices = 10000;
    static constexpr int kMaxFaces = 9999;
    static constexpr int kMaxFacesPerVertex = 29;
    static constexpr int kMaxRanges = 199;
    static constexpr int kRangeStartSlots = 1000;
    static constexpr int kRangeNameSlots = 200;
    static constexpr int kTextureNameCapacity = 13;
    static constexpr int kMaxNameLength = MeshRecord::kNameCapacity - 1;
    static constexpr int kMaxTextureNameLength = kTextureNameCapacity - 1;

    virtual ~MeshBank() = default;

    // Index of the first record named exactly `name`, or -1.
    virtual int find(const char* name) const;
    // Appends an empty record named `name` (cut to 99 characters); -1 once
    // the bank's 50 slots are taken.
    int add(const char* name);

    // Reads the embedded model pack and registers every range's texture
    // name with the texture bank. Returns the number of entries kept.
    int loadPack();
    // The same from pack bytes the caller holds (tests, tools).
    int loadPackBytes(const uint8_t* data, size_t length);
    // Fills the bank from a model pack in memory (no GL, no texture bank).
    // An entry that breaks a capacity or the format is reported on stderr
    // and kept as an empty mesh under its name, so later entries keep their
    // indices. Returns the number of entries kept (also count()).
    int parsePack(const uint8_t* data, size_t length);
    // Sets every range's texture to the texture bank's index for its name.
    void resolveTextures();

    int count() const { return meshCount; }
    bool valid(int index) const { return index >= 0 && index < recordCount; }
    int16_t vertexCount(int index) const { return valid(index) ? vertexCounts[index] : 0; }
    int16_t faceCount(int index) const { return valid(index) ? faceCounts[index] : 0; }
    int rangeCount(int index) const { return valid(index) ? rangeStarts[index][0] : 0; }
    // Faces of range r (1-based) are start(r) + 1 .. start(r + 1), the last
    // range running to the face count.
    int rangeStart(int index, int range) const { return rangeStarts[index][range]; }
    int rangeEnd(int index, int range) const;
    const char* rangeTextureName(int index, int range) const;
    int rangeTexture(int index, int range) const { return rangeTextures[index][range]; }
    void setRangeTexture(int index, int range, int textureIndex);

    // Per axis: mode 1 moves the bounds' midpoint to 0, mode 2 the minimum,
    // any other mode leaves the axis alone. Recomputes the bounds.
    void centre(int index, int modeX, int modeY, int modeZ);
    void computeBounds(int index);
    // Unit normal of (b - a) x (b - c); zero for a degenerate triangle.
    static Vec3 faceNormal(const Vec3& a, const Vec3& b, const Vec3& c);

    // Placement for every draw: translate, uniform scale, then rotations
    // about x, y and z (each skipped when its angle is exactly 0).
    void draw(int index, float x, float y, float z, float rotX, float rotY, float rotZ, float scale);
    // As draw, with the texture coordinate on units 0, 1 and 2 for shaders.
    void drawMultiUnit(int index, float x, float y, float z, float rotX, float rotY, float rotZ,
                       float scale);
    // Opaque ranges through vertex arrays; translucent ranges go to the
    // frame's depth-sorted triangle queue in eye space.
    void drawArrays(int index, float x, float y, float z, float rotX, float rotY, float rotZ,
                    float scale);
    // `first` with every position blended towards the same vertex of
    // `second` by t; translucent ranges are skipped when there are several.
    void drawMorph(int first, int second, float x, float y, float z, float rotX, float rotY,
                   float rotZ, float scale, float t);

    // Problems found while parsing go to stderr; the fuzzer turns this off.
    bool reportProblems = true;
    // The first problem the last parse found, as its line; "" when the pack
    // was whole. Kept whether reported or not.
    std::string firstProblem;

    std::vector<MeshRecord, UninitialisedAllocator<MeshRecord>> records;
    int recordCount = 0;
    MeshBounds bounds[kMaxMeshes] = {};
    int meshCount = 0;
    int16_t vertexCounts[kMaxMeshes] = {};
    int16_t faceCounts[kMaxMeshes] = {};
    int rangeStarts[kMaxMeshes][kRangeStartSlots] = {};
    char rangeTextureNames[kMaxMeshes][kRangeNameSlots][kTextureNameCapacity] = {};
    int rangeTextures[kMaxMeshes][kRangeNameSlots] = {};

private:
    void reset();
    bool readHeader(PackCursor& in, bool* nameTooLong);
    bool loadGeometry(PackCursor& in, int index, float scale);
    bool loadTextureRanges(PackCursor& in, int index);
    bool loadVertices(PackCursor& in, int index, float scale);
    bool loadFaces(PackCursor& in, int index);
    bool computeNormals(int index);
    void report(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void reject(int index, const char* reason);
    void clearMesh(int index);
    void clearPositionsFrom(int index, int first);
};

extern MeshBank meshBank;

// The soldier's walk cycle: key frames firstFrame .. firstFrame + 4, one
// second apart, blended and looping every 5000 ms.
void drawSoldier(int firstFrame, float x, float y, float z, float rotX, float rotY, float rotZ,
                 float scale, int64_t ms);
