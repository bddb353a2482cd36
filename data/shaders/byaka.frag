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
    vec3 pattern = texture2D(textureMap, uv).rgb;
    vec3 caustics = texture2D(textureMap2, causticsUv * 2.0).rgb;
    vec3 body = pattern * (0.35 + 0.75 * facing);
    vec3 spikeHue = 0.5 + 0.5 * cos(6.2832 * (tip * 0.8 + facing * 0.4 + vec3(0.55, 0.75, 0.95)));
    vec3 colour = mix(body, body * 0.6 + spikeHue * 0.6, tip) + caustics * 0.45
                + tip * tip * vec3(1.0, 0.55, 0.2) * 0.6;
    gl_FragColor = vec4(colour, 1.0);
}
