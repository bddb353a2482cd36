#version 120
// Water surface, drawn additively: two noise layers sliding against each
// other tilt the normal; the sky is reflected through it (turned by unit 0's
// texture matrix, like the sky box) with a Fresnel rise at grazing angles,
// and the caustics frame glints through the same ripples.
uniform float time;  // seconds
uniform vec4 eye;
uniform sampler3D noiseMap;
uniform samplerCube envMap;
uniform sampler2D waterMap;
varying vec3 position;
varying vec3 normal;
varying vec3 tangent;
varying vec3 binormal;
varying vec2 uv;

void main() {
    vec3 a = texture3D(noiseMap, vec3(uv * 0.45 + vec2(0.031, 0.017) * time, 0.05 * time)).rgb;
    vec3 b = texture3D(noiseMap, vec3(uv * 0.9 - vec2(0.023, 0.041) * time, 0.5 + 0.07 * time)).gba;
    vec2 slope = (a.xy + b.xy - 1.0) * 1.4;
    vec3 n = normalize(normal + tangent * slope.x + binormal * slope.y);

    vec3 toEye = normalize(eye.xyz - position);
    vec3 reflected = reflect(-toEye, n);
    vec3 sky = textureCube(envMap, (gl_TextureMatrix[0] * vec4(reflected, 0.0)).xyz).rgb;
    float facing = max(dot(n, toEye), 0.0);
    float fresnel = 0.08 + 0.92 * pow(1.0 - facing, 5.0);

    vec3 caustics = texture2D(waterMap, uv * 1.5 + slope * 0.08).rgb;
    vec3 colour = sky * (0.18 + 0.7 * fresnel) * vec3(0.75, 0.9, 1.0)
                + caustics * vec3(0.10, 0.35, 0.45)
                + vec3(0.0, 0.03, 0.06);
    gl_FragColor = vec4(colour, 1.0);
}
