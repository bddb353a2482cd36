#version 120
// Hedgehog shading: the organic map with a hue shift along the spikes, the
// caustics glinting over it, and hot tips.
uniform sampler2D textureMap;
uniform sampler2D textureMap2;
varying vec3 eyeNormal;
varying vec3 eyePosition;
varying vec2 uv;
varying vec2 causticsUv;
varying float tip;

void main() {
    vec3 n = normalize(eyeNormal);
    vec3 v = normalize(-eyePosition);
    float facing = abs(dot(n, v));
    float key = 0.3 + 0.7 * max(dot(n, normalize(vec3(0.5, 0.6, 0.6))), 0.0);
    vec3 pattern = texture2D(textureMap, uv).rgb;
    vec3 caustics = texture2D(textureMap2, causticsUv * 2.0).rgb;
    vec3 body = pattern * (0.1 + 0.6 * facing) * key;
    vec3 spikeHue = 0.5 + 0.5 * cos(6.2832 * (tip * 0.8 + facing * 0.4 + vec3(0.55, 0.75, 0.95)));
    vec3 colour = mix(body, body * 0.5 + spikeHue * 0.45 * facing, tip) + caustics * caustics * 0.35
                + tip * tip * tip * vec3(1.0, 0.5, 0.15) * 0.7;
    gl_FragColor = vec4(colour, 1.0);
}
