// The shipped texture list in pack order.
#include "catalog.h"

#include <cstdio>

#include "generators.h"

namespace texpack {
namespace {

// Zero-pads k to `digits` places between prefix and suffix: numbered("CAUST", 7, 2, ".BWL") gives
// "CAUST07.BWL", and numbered("T_", 12, 4, ".BWL") gives "T_0012.BWL". snprintf truncates any
// result longer than 31 characters.
std::string numbered(const char* prefix, int k, int digits, const char* suffix) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%0*d%s", prefix, digits, k, suffix);
    return buffer;
}

// Each add() call's position here is that entry's index in the pack, so inserting, removing or
// moving a line shifts the index of every entry after it.
std::vector<TextureRecipe> buildList() {
    std::vector<TextureRecipe> list;
    // Only stores the generator; no picture is drawn until the builder calls `generate`. The type
    // stays 0 except on the first sky face.
    auto add = [&](std::string name, int w, int h, std::function<Picture()> generate, uint16_t type = 0) {
        list.push_back({std::move(name), w, h, type, std::move(generate)});
    };
    // Every caption strip is 512 x 32. The lambda copies the `words` pointer, and each call here
    // passes a string literal, which lives for the whole program.
    auto strip = [&](const char* name, const char* words, int variant) {
        add(name, 512, 32, [=] { return captionStrip(words, variant); });
    };

    add("LOADING1.BWL", 512, 512, [] { return loadingTile(0); });
    add("LOADING2.BWL", 512, 512, [] { return loadingTile(1); });
    add("LOADING3.BWL", 512, 512, [] { return loadingTile(2); });
    add("LOADING4.BMP", 800, 512, [] { return loadingTile(3); });
    // Adds 32 consecutive entries, CAUST00.BWL to CAUST31.BWL. Each lambda captures its own k by
    // value, so the entry at position k draws frame k when it is finally generated.
    for (int k = 0; k < kCausticsFrames; ++k) add(numbered("CAUST", k, 2, ".BWL"), 64, 64, [k] { return causticsFrame(k); });
    add("FURTEX.BMP", 256, 256, fur);
    add("ELO4KA.BWL", 512, 512, firTree);
    add("STAR.BMP", 128, 128, starGlow);
    add("END.BMP", 512, 128, endCard);
    add("BUMP.BWL", 512, 512, stoneTiles);
    add("DTITLE.BMP", 512, 512, [] { return titleCard(0); });
    add("MEX.BMP", 128, 128, shellDots);
    add("STAR2.BMP", 64, 64, sparkle);
    add("POLOSA.BMP", 512, 32, wavyStripes);
    add("KORVINE.BMP", 512, 128, titleLogo);
    // Name f is paired with skyFace(f), so these names follow the generator's face order.
    static const char* kSkyNames[6] = {"SKYRT.BMP", "SKYLF.BMP", "SKYDN.BMP", "SKYUP.BMP", "SKYBK.BMP", "SKYFR.BMP"};
    for (int f = 0; f < 6; ++f) {
        // Only face 0 (SKYRT.BMP) gets type 11; the other five faces get 0.
        add(kSkyNames[f], kSkyFaceSize, kSkyFaceSize, [f] { return skyFace(f); }, f == 0 ? 11 : 0);
    }
    add("PEH.BMP", 256, 128, uniform);
    add("TXR.BMP", 512, 512, plantWall);
    add("ZABOR.BMP", 256, 256, fence);
    add("GRASS.BWL", 512, 512, grass);
    add("ASF.BWL", 256, 256, asphalt);
    add("RCWALL00.BMP", 256, 256, wallWindows);
    add("RCWALL01.BMP", 256, 256, corrugatedMetal);
    add("RCWALL03.BMP", 256, 256, concrete);
    add("MI24.BWL", 512, 512, camouflage);
    // Names count from 1 while frames count from 0: k = 0..7 gives CREDITS1.BMP to CREDITS8.BMP,
    // drawing creditsCaption(0) to creditsCaption(7).
    for (int k = 0; k < 8; ++k) add(numbered("CREDITS", k + 1, 1, ".BMP"), 512, 64, [k] { return creditsCaption(k); });
    add("8.BWL", 512, 512, iridescent);
    add("NORMAL2.BMP", 256, 256, normalMap);
    add("1.BMP", 64, 64, tunnelBumps);
    add("2.BMP", 512, 512, paletteArt);
    add("FIRE.BMP", 256, 256, fireRamp);
    add("GROT.BWL", 512, 512, caveRock);
    // The 40 flight frames sit contiguously as T_0000.BWL to T_0039.BWL, so a scene can find frame
    // k at the index of T_0000.BWL plus k.
    for (int k = 0; k < kSequenceFrames; ++k) add(numbered("T_", k, 4, ".BWL"), 512, 512, [k] { return flightFrame(k); });
    add("BLIPS.BMP", 128, 128, dustBlips);
    add("SCRATCH.BMP", 256, 256, filmScratches);
    add("FRINGE.BMP", 256, 256, fringeRamp);
    for (int k = 0; k < kSequenceFrames; ++k) {
        add(numbered("T2_", k, 4, ".BWL"), 512, 512, [k] { return sculptureFrame(k); });
    }
    add("WATER.BWL", 512, 512, poolTiles);
    strip("T_BLOBS.BMP", "METABLOBS", 0);
    strip("T_BARS.BMP", "LIGHT BARS", 1);
    strip("T_HEDGE.BMP", "HEDGEHOG", 2);
    strip("T_BUBBLE.BMP", "BUBBLES", 3);
    strip("T_LAVA.BMP", "MOLTEN", 4);
    strip("T_PHONG.BMP", "PER PIXEL", 5);
    strip("T_WATER.BMP", "UNDERWATER", 6);
    add("STOP.BMP", 256, 64, stopCard);
    add("CC06.BMP", 512, 64, sequenceCaption);
    strip("T_REFL.BMP", "REFLECTIONS", 7);
    add("BUMP2.BWL", 512, 512, bubbleBackdrop);
    // The names skip 02, so panel frames 0..3 are stored as 00, 01, 03 and 04.
    add("00.BMP", 64, 64, [] { return panelFrame(0); });
    add("01.BMP", 64, 64, [] { return panelFrame(1); });
    add("03.BMP", 64, 64, [] { return panelFrame(2); });
    add("04.BMP", 64, 64, [] { return panelFrame(3); });
    add("HZ-00.BMP", 256, 256, sculptureSkin);
    add("CLOUD.BMP", 64, 64, cloudLayer);
    strip("T_HAZI.BMP", "STAR SCULPTURE", 8);
    add("DTITLE2.BMP", 512, 512, [] { return titleCard(1); });
    return list;
}

}  // namespace

// The list is built on the first call (C++11 makes this static initialisation thread-safe), and
// later calls return the same vector.
const std::vector<TextureRecipe>& shippedTextures() {
    static const std::vector<TextureRecipe> list = buildList();
    return list;
}

}  // namespace texpack
