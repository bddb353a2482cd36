#version 120
// Flying between two cloud decks: the view ray crosses a few slices of a
// deck above and a deck below; density is fbm from the noise volume, lit
// from the sun by how much cloud lies towards it, fading into a dusk haze
// at the horizon. Everything drifts with time.
uniform sampler3D noiseMap;
uniform vec4 eyePos;
uniform vec4 sunPos;
uniform float time;          // hundredths of a second
uniform float cloudDensity;  // share of the sky covered, 0..1
varying vec3 viewDirection;

const int kSlices = 4;
const float kDeckHeight = 1.0;
const float kSliceStep = 0.12;

float fbm(vec3 p) {
    return texture3D(noiseMap, p).r * 0.5333
         + texture3D(noiseMap, p * 2.03 + 0.31).g * 0.2667
         + texture3D(noiseMap, p * 4.07 + 0.17).b * 0.1333
         + texture3D(noiseMap, p * 8.11 + 0.53).a * 0.0667;
}

float cloudAt(vec3 p) {
    float cover = 1.0 - cloudDensity;
    return smoothstep(cover - 0.05, cover + 0.2, fbm(p));
}

vec3 skyColour(vec3 d, vec3 sun) {
    float up = abs(d.y);
    vec3 zenith = vec3(0.02, 0.05, 0.16);
    vec3 horizon = vec3(0.30, 0.33, 0.45);
    vec3 sky = mix(horizon, zenith, pow(up, 0.5));
    float glow = pow(max(dot(d, sun), 0.0), 4.0);
    return sky + glow * vec3(0.6, 0.35, 0.15);
}

void main() {
    vec3 d = normalize(viewDirection);
    vec3 sun = normalize(sunPos.xyz - eyePos.xyz);
    vec3 drift = vec3(0.0011, 0.0, 0.0007) * time;
    vec3 colour = skyColour(d, sun);

    // Deck above for rays going up, the mirrored deck below for rays going down.
    float side = d.y >= 0.0 ? 1.0 : -1.0;
    float rise = max(abs(d.y), 0.04);
    float transmit = 1.0;
    vec3 light = vec3(0.0);
    for (int i = 0; i < kSlices; ++i) {
        float height = kDeckHeight + float(i) * kSliceStep;
        float distance = height / rise;
        vec3 p = d * distance;
        vec3 q = vec3(p.x, p.y * 0.5 + side * 0.37, p.z) * 0.09 + drift;
        float density = cloudAt(q);
        // Towards the sun through the deck: the more cloud there, the darker.
        float shadow = cloudAt(q + sun * 0.03);
        float lit = clamp(1.0 - shadow * 0.75 + (density - shadow), 0.0, 1.0);
        vec3 cloud = mix(vec3(0.10, 0.12, 0.22), vec3(1.0, 0.88, 0.74), lit);
        // Far slices melt into the haze.
        float haze = exp(-distance * 0.06);
        float alpha = density * 0.6 * haze;
        light += transmit * alpha * cloud;
        transmit *= 1.0 - alpha;
    }
    gl_FragColor = vec4(colour * transmit + light, 1.0);
}
