#version 120
// A single thin cloud deck over a night sky: cheaper than "clouds", one
// slice, moonlit edges, the same inputs.
uniform sampler3D noiseMap;
uniform vec4 eyePos;
uniform vec4 sunPos;
uniform float time;
uniform float cloudDensity;
varying vec3 viewDirection;

void main() {
    vec3 d = normalize(viewDirection);
    vec3 moon = normalize(sunPos.xyz - eyePos.xyz);
    float rise = max(abs(d.y), 0.05);
    vec3 p = d * (1.0 / rise) * 0.1 + vec3(0.0009, 0.0, 0.0005) * time;
    float n = texture3D(noiseMap, p).r * 0.6 + texture3D(noiseMap, p * 2.7).g * 0.4;
    float cover = 1.0 - cloudDensity;
    float density = smoothstep(cover, cover + 0.25, n) * exp(-0.15 / rise);
    float edge = texture3D(noiseMap, p + moon * 0.02).r - texture3D(noiseMap, p).r;
    vec3 sky = mix(vec3(0.05, 0.06, 0.14), vec3(0.01, 0.01, 0.05), abs(d.y));
    vec3 cloud = vec3(0.20, 0.22, 0.34) + vec3(0.5, 0.5, 0.6) * clamp(0.5 - edge * 6.0, 0.0, 1.0);
    gl_FragColor = vec4(mix(sky, cloud, density), 1.0);
}
