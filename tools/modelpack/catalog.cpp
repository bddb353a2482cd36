// The pack's table of contents and its checks; see catalog.h.
#include "catalog.h"

#include <functional>

#include "families.h"

namespace modelpack {
namespace {

// One texture range a built mesh must contain: the face index where the range starts and the
// texture name it must carry.
struct ExpectedRange {
    uint16_t startFace;
    const char* texture;
};

// One pack entry: the builder that fills a MeshBuilder, the ranges the result must have in order,
// and the cull flag and colour copied onto the mesh, which default to 0 and white (255, 255, 255).
struct Entry {
    std::string name;
    std::function<bool(MeshBuilder*, std::string*)> build;
    std::vector<ExpectedRange> ranges;
    uint16_t cull = 0;
    uint16_t red = 255, green = 255, blue = 255;
    size_t vertices = 0;  // the exact count a scene relies on; 0 when none does
};

// Wraps a builder that cannot fail.
std::function<bool(MeshBuilder*, std::string*)> always(std::function<MeshBuilder()> build) {
    // The error string is left untouched; trouble inside such a builder still shows through
    // builder.problem(), which buildShowMeshes checks.
    return [build](MeshBuilder* mesh, std::string*) {
        *mesh = build();
        return true;
    };
}

// The push order here is the pack order: five soldier frames, the ship and three fish fill entries
// 0..8, so the fourteen greeting words take 9..22.
std::vector<Entry> showEntries() {
    std::vector<Entry> entries;
    for (int frame = 0; frame < kSoldierFrames; ++frame) {
        Entry soldierFrame{"SOLDIER" + std::to_string(frame), always([frame] { return soldier(frame); }),
                           {{0, "PEH.BMP"}}};
        if (frame == 0) soldierFrame.cull = 1;
        if (frame == 2) soldierFrame.red = 75, soldierFrame.green = 75, soldierFrame.blue = 150;
        entries.push_back(soldierFrame);
    }
    // The ship's second texture range begins at face 4336.
    entries.push_back({"SNOWSHIP", always(snowShip), {{0, "SHIP.BMP"}, {4336, "SHIP2.BMP"}}});
    for (int pose = 0; pose < 3; ++pose)
        entries.push_back({"PH0" + std::to_string(pose), always([pose] { return fish(pose); }), {{0, "RIBA.BMP"}}});
    for (const std::string& word : greetingWords())
        entries.push_back({word, [word](MeshBuilder* mesh, std::string* error) { return greetingWord(word, mesh, error); },
                           {{0, "WOOD.BMP"}}});
    entries.push_back({"ROTATING", always(sculptureArm), {{0, "HZ-00.BMP"}, {1042, "01.BMP"}}});
    entries.push_back({"BASSEIN", always(poolBasin), {{0, "WOOD.BMP"}}});
    entries.push_back({"SPHERE2", always(uvSphere), {{0, "BUMP.BWL"}}});
    // SPHERE and SPHERE2 come from the same builder and differ only in name.
    entries.push_back({"SPHERE", always(uvSphere), {{0, "BUMP.BWL"}}});
    entries.push_back({"GROT", always(grotto), {{0, "GROT.BWL"}}});
    entries.push_back({"HEDGEHOG", always(hedgehog), {{0, "FUNK_U__.PNG"}}});
    entries.push_back({"TORUS", always(ringTorus), {{0, "MEX.BMP"}}});
    entries.push_back({"KNOT", always(torusKnot), {{0, "MEX.BMP"}}});
    entries.push_back({"SHIT", always(lumpySphere), {{0, "MEX.BMP"}}});
    Entry titleEntry{"KORVINE", title, {{0, "BUK.BMP"}}};
    titleEntry.vertices = 1450;  // one for each sparkle of the caustics tunnel
    entries.push_back(titleEntry);
    // Face 690 matches plantFaces in powerPlant, where the apron's panel is sized to end the first
    // range exactly there.
    entries.push_back({"PPLANT", always(powerPlant), {{0, "TXR.BMP"}, {690, "ZABOR.BMP"}}});
    // Starts add up from the depot's range sizes: a 78-face yard, then 78 + 36 = 114, then 114 +
    // 122 = 236 for the Nissen hut.
    entries.push_back({"SUPPLYC", always(supplyDepot),
                       {{0, "ASF.BWL"}, {78, "RCWALL03.BMP"}, {114, "RCWALL00.BMP"}, {236, "RCWALL01.BMP"}}});
    entries.push_back({"VERT1", always([] { return helicopter(0); }), {{0, "MI24.BWL"}, {437, ""}}});
    entries.push_back({"VERT2", always([] { return helicopter(1); }), {{0, "MI24.BWL"}, {437, ""}}});
    entries.push_back({"HOWKNOW", always(abstractSculpture), {{0, "8.BMP"}}});
    return entries;
}

// Counts must agree and ranges are compared pairwise in order, so an extra, missing or reordered
// range fails.
bool rangesMatch(const Mesh& mesh, const std::vector<ExpectedRange>& expected) {
    if (mesh.ranges.size() != expected.size()) return false;
    for (size_t r = 0; r < expected.size(); ++r)
        if (mesh.ranges[r].startFace != expected[r].startFace || mesh.ranges[r].textureName != expected[r].texture)
            return false;
    return true;
}

// Formats the actual ranges for an error message, e.g. ` 0:"TXR.BMP" 690:"ZABOR.BMP" of 720
// faces`.
std::string describeRanges(const Mesh& mesh) {
    std::string text;
    for (const TextureRange& range : mesh.ranges) {
        text += ' ';
        text += std::to_string(range.startFace);
        text += ":\"";
        text += range.textureName;
        text += '"';
    }
    text += " of ";
    text += std::to_string(mesh.faces.size());
    return text + " faces";
}

}  // namespace

const std::vector<std::string>& greetingWords() {
    // Built once on first call; showEntries walks this list, so its order fixes the words' places
    // in the pack.
    static const std::vector<std::string> words{
        "QUORVEL", "BLINKMOTH", "SALTGRIN", "ORBITOAD", "NUMBRASK", "TEALFOX",   "GLIMWORK",
        "DUSKWIRE", "FERNBYTE", "COBALTINE", "MOSSLAMP", "ZEPHYRAX", "KILNHOUSE", "OWLMETER"};
    return words;
}

// The output is cleared first and filled entry by entry, so after a failure it holds only the
// meshes before the failing entry. `error` may be null.
bool buildShowMeshes(std::vector<Mesh>* meshes, std::string* error) {
    meshes->clear();
    for (const Entry& entry : showEntries()) {
        MeshBuilder builder;
        std::string reason;
        // A reason from the builder itself wins; otherwise the builder's recorded problem is
        // reported.
        if (!entry.build(&builder, &reason) || !builder.problem().empty()) {
            if (reason.empty()) reason = builder.problem();
            if (error) *error = entry.name + ": " + reason;
            return false;
        }
        Mesh mesh = builder.build(entry.name);
        mesh.cull = entry.cull;
        mesh.red = entry.red, mesh.green = entry.green, mesh.blue = entry.blue;
        if (!rangesMatch(mesh, entry.ranges)) {
            if (error) *error = entry.name + ": unexpected ranges" + describeRanges(mesh);
            return false;
        }
        // A vertex count of 0 means no scene depends on it, so the check is skipped.
        if (entry.vertices != 0 && mesh.positions.size() != entry.vertices) {
            if (error)
                *error = entry.name + ": " + std::to_string(mesh.positions.size()) + " vertices, not " +
                         std::to_string(entry.vertices);
            return false;
        }
        // checkLoadable writes its own message to `error`, without the entry name in front.
        if (!checkLoadable(mesh, error)) return false;
        meshes->push_back(std::move(mesh));
    }
    return true;
}

}  // namespace modelpack
