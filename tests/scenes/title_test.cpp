#include "scenes/scene_fixture.h"
#include "scenes/scenes.h"

namespace {

using test::Rgb;
using TitleTest = test::SceneTest;

constexpr Rgb kBlack{0, 0, 0}, kFirst{255, 255, 255}, kSecond{0, 255, 0};

// The picture covers pixels 144 ... 656 across; fades cover the whole frame.
TEST_F(TitleTest, ShowsFirstSecondFirstSecondWithFadesAndBlackBetween) {
    struct Case {
        int64_t t;
        int x;
        Rgb expected;
    } cases[] = {
        {300, 400, kBlack},              // drawn under opaque black
        {400, 400, {127, 127, 127}},     // half way through the fade-in
        {600, 400, kFirst},   {600, 100, kBlack},
        {1000, 400, kBlack},  {1350, 400, kBlack},
        {2000, 400, kSecond}, {4000, 400, kFirst}, {5000, 400, kSecond},
        {5500, 400, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        fillGrey(0);
        drawTitle(c.t);
        test::expectNear(test::readPixel(c.x, 300), c.expected);
    }
}

}  // namespace
