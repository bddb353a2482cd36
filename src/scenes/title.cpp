// The opening title: two pictures shown alternately on black, first,
// second, first, second, each for 700 ms with 200 ms fades at both ends.
// Depends on the camera, the sprite drawer and the screen fader.
#include "draw2d/screen_fader.h"
#include "draw2d/sprite_drawer.h"
#include "math/camera.h"
#include "scenes/scenes.h"

namespace {

struct Showing {
    int32_t start;
    const char* picture;
};

constexpr Showing kShowings[] = {
    {300, "DTITLE.BMP"}, {1700, "DTITLE2.BMP"}, {3600, "DTITLE.BMP"}, {4700, "DTITLE2.BMP"}};
constexpr int32_t kShownMs = 700;
constexpr int32_t kFadeMs = 200;

// Both ends inclusive: at the ends the picture is drawn under opaque black.
bool showing(int64_t t, const Showing& s) { return s.start <= t && t <= s.start + kShownMs; }

void drawPicture(const char* name) {
    camera.ortho2D();
    spriteDrawer.drawNamed(144, 44, 0, 0, 512, 512, name);
}

}  // namespace

void drawTitle(int64_t localTime) {
    for (const Showing& s : kShowings)
        if (showing(localTime, s)) drawPicture(s.picture);
    for (const Showing& s : kShowings) {
        screenFader.fadeFromBlack(int32_t(localTime - s.start), kFadeMs);
        screenFader.fadeToBlack(int32_t(localTime - (s.start + kShownMs - kFadeMs)), kFadeMs);
    }
}
