#include "math/random_tables.h"

#include "frame/demo_random.h"

Vec3 scatterPoints[kScatterPointCount];
Vec3 jitterVectors[kJitterVectorCount];

namespace {

// r / 32768 * span - span / 2: exact, since 32768 and the spans are powers of two.
float draw(float span) { return float(demoRandom.next()) / 32768.0f * span - span / 2; }

}  // namespace

void fillRandomTables() {
    for (Vec3& p : scatterPoints) {
        const float x = draw(8), y = draw(2), z = draw(8);
        p.set(x, y, z);
    }
    for (Vec3& v : jitterVectors) {
        const float x = draw(2), y = draw(2), z = draw(2);
        v.set(x, y, z);
    }
}
