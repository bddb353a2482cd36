#version 120
// Iridescent blob: the organic map tints a thin-film hue that turns with the
// viewing angle, the caustics map shimmers over it, and the bulges glow.
uniform sampler2D textureMap;
uniform sampler2D textureMap2;
varying vec3 eyeNormal;
varying vec3 eyePosition;
varying vec2 uv;
varying float bulge;

void main() {
    vec3 n = normalize(eyeNormal);
    vec3 v = normalize(-eyePosition);
    // The inside of a blob (the eye has entered it, or the near plane cuts
    // it open) is left out, so what lies beyond shows instead of a flat cut.
    if (dot(n, v) < -0.25) discard;
    float facing = abs(dot(n, v));
    vec3 pattern = texture2D(textureMap, uv).rgb;
    vec3 film = 0.5 + 0.5 * cos(6.2832 * (facing * 1.3 + pattern.r * 0.6 + vec3(0.0, 0.33, 0.67)));
    film = mix(vec3(0.5, 0.55, 0.6), film, 0.55);
    vec3 caustics = texture2D(textureMap2, uv * 3.0 + n.xy * 0.2).rgb;
    float rim = pow(1.0 - facing, 2.0);
    vec3 colour = pattern * film * (0.2 + 0.7 * facing) + caustics * caustics * 0.3
                + rim * vec3(0.2, 0.45, 0.7) + bulge * vec3(0.3, 0.12, 0.04);
    gl_FragColor = vec4(colour, 1.0);
}
