// Test-side model-pack reader; see pack_bytes_reader.h.
#include "pack_bytes_reader.h"

namespace test {
namespace {

// Reads little-endian integers and NUL-ended strings from the front of the bytes. A read past the
// end returns 0 and leaves the offset unchanged. It also sets ok_ false, which stays false, so
// callers can check ok() once after a run of reads.
class Cursor {
public:
    explicit Cursor(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    size_t offset() const { return at_; }
    bool atEnd() const { return at_ == bytes_.size(); }

    uint32_t take(int width) {
        if (at_ + width > bytes_.size()) {
            ok_ = false;
            return 0;
        }
        uint32_t value = 0;
        // Byte i is shifted by 8 i, so the two bytes 01 02 read as 0x0201.
        for (int i = 0; i < width; ++i) value |= static_cast<uint32_t>(bytes_[at_ + i]) << (8 * i);
        at_ += width;
        return value;
    }
    uint16_t u16() { return static_cast<uint16_t>(take(2)); }
    uint32_t u32() { return take(4); }
    // The NUL is consumed but not stored; if the bytes end without one, ok_ clears and the
    // characters read so far are returned.
    std::string text() {
        std::string out;
        while (ok_) {
            char c = static_cast<char>(take(1));
            if (!ok_ || c == '\0') break;
            out += c;
        }
        return out;
    }

private:
    // The cursor holds only a reference, so the vector must outlive it.
    const std::vector<uint8_t>& bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

void readGeometry(Cursor& in, ReadEntry* entry) {
    modelpack::Mesh& mesh = entry->mesh;
    size_t start = in.offset();
    in.u16();  // reserved
    uint16_t faces = in.u16();
    uint16_t vertices = in.u16();
    uint16_t ranges = in.u16();
    // The ok() test stops each loop at the first short read, so a corrupt count does not keep
    // adding zeros.
    for (int r = 0; r < ranges && in.ok(); ++r) {
        uint16_t startFace = in.u16();
        mesh.ranges.push_back({startFace, in.text()});
    }
    for (int v = 0; v < vertices && in.ok(); ++v) {
        modelpack::Position p;
        // Positions are fixed point at 65535 per unit and stored in x, z, y order, so 131070 reads
        // back as z = 2. Texture coordinates are 256 per unit, so 384 gives 1.5.
        p.x = static_cast<float>(in.u32() / 65535.0);
        p.z = static_cast<float>(in.u32() / 65535.0);
        p.y = static_cast<float>(in.u32() / 65535.0);
        modelpack::TexCoord t;
        t.u = in.u16() / 256.0f;
        t.v = in.u16() / 256.0f;
        mesh.positions.push_back(p);
        mesh.texCoords.push_back(t);
    }
    for (int f = 0; f < faces && in.ok(); ++f) {
        modelpack::Face face;
        face.a = in.u16();
        face.b = in.u16();
        face.c = in.u16();
        mesh.faces.push_back(face);
    }
    // Bytes this block actually used, so tests can compare it with the header's blockSize.
    entry->blockLength = in.offset() - start;
}

}  // namespace

std::optional<std::vector<ReadEntry>> readPackBytes(const std::vector<uint8_t>& bytes) {
    Cursor in(bytes);
    // The leading count sizes the list. All the headers come first, then all the geometry blocks
    // in the same order.
    std::vector<ReadEntry> entries(in.u16());
    for (ReadEntry& entry : entries) {
        modelpack::Mesh& mesh = entry.mesh;
        mesh.name = in.text();
        mesh.cull = in.u16();
        mesh.red = in.u16();
        mesh.green = in.u16();
        mesh.blue = in.u16();
        mesh.centreX = in.u16();
        mesh.centreY = in.u16();
        mesh.centreZ = in.u16();
        entry.blockSize = in.u32();
    }
    for (ReadEntry& entry : entries) readGeometry(in, &entry);
    // Both a short read and leftover bytes give nullopt.
    if (!in.ok() || !in.atEnd()) return std::nullopt;
    return entries;
}

}  // namespace test
