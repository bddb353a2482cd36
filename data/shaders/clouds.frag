#version 120
// Flying between two cloud decks: the view ray crosses a few slices of a
// deck above and of a mirrored deck below. The decks curve away like a
// planet's sky, so the horizon stays at a finite distance instead of
// smearing the noise into streaks. Density is fbm from the noise volume,
// lit by the sun through the cloud lying towards it, and fades into a dusk
// haze at the horizon. Everything drifts with time.
uniform sampler3D noiseMap;
uniform vec4 eyePos;
uniform vec4 sunPos;
uniform float time;          // hundredths of a second
uniform float cloudDensity;  // share of the sky covered, 0..1
varying vec3 viewDirection;

const int kSlices = 3;
const float kPlanetRadius = 6.0;
const float kDeckHeight = 1.0;
const float kSliceStep = 0.08;
const float kNoiseScale = 0.3;

// Fine octaves fade out with distance (detail 1 near, 0 far), where they
// would only shimmer.
float fbm(vec3 p, float detail) {
    float fine = texture3D(noiseMap, p * 4.07 + 0.17).b;
    return texture3D(noiseMap, p).r * 0.6 + texture3D(noiseMap, p * 2.03 + 0.31).g * 0.28
         + mix(0.5, fine, detail) * 0.12;
}

float cloudAt(vec3 p, float detail) {
    float cover = 1.0 - cloudDensity;
    return smoothstep(cover - 0.02, cover + 0.16, fbm(p, detail));
}

// Distance along a ray rising at `rise` to a shell `height` above an eye
// standing on a sphere of radius kPlanetRadius.
float deckDistance(float rise, float height) {
    float b = kPlanetRadius * rise;
    return sqrt(b * b + 2.0 * kPlanetRadius * height + height * height) - b;
}

vec3 skyColour(vec3 d, vec3 sun) {
    vec3 zenith = vec3(0.01, 0.03, 0.12);
    vec3 horizon = vec3(0.32, 0.30, 0.42);
    vec3 sky = mix(horizon, zenith, pow(abs(d.y), 0.45));
    float glow = pow(max(dot(d, sun), 0.0), 3.0);
    return sky + glow * vec3(0.5, 0.28, 0.12);
}

void main() {
    vec3 d = normalize(viewDirection);
    vec3 sun = normalize(sunPos.xyz - eyePos.xyz);
    vec3 drift = vec3(0.0016, 0.0, 0.0009) * time;
    float side = d.y >= 0.0 ? 0.0 : 0.5;  // the lower deck reads another part of the volume
    float rise = abs(d.y);

    float transmit = 1.0;
    vec3 light = vec3(0.0);
    for (int i = 0; i < kSlices; ++i) {
        float distance = deckDistance(rise, kDeckHeight + float(i) * kSliceStep);
        vec3 p = d * distance;
        vec3 q = vec3(p.x * kNoiseScale, side + float(i) * 0.05, p.z * kNoiseScale) + drift;
        float detail = clamp(2.0 - distance, 0.0, 1.0);
        float density = cloudAt(q, detail);
        // Towards the sun through the deck: the more cloud there, the darker.
        float shadow = cloudAt(q + vec3(sun.x, 0.0, sun.z) * 0.04, detail);
        float lit = clamp(0.75 - 0.9 * shadow + 1.5 * (density - shadow), 0.0, 1.0);
        vec3 cloud = mix(vec3(0.07, 0.09, 0.20), vec3(1.0, 0.86, 0.70), lit);
        float haze = exp(-distance * 0.6);
        float alpha = density * 0.7 * haze;
        light += transmit * alpha * cloud;
        transmit *= 1.0 - alpha;
    }
    gl_FragColor = vec4(skyColour(d, sun) * transmit + light, 1.0);
}
