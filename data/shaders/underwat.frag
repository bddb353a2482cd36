#version 120
// Underwater tint: the texture is read through rippling coordinates, lit
// from above by moving bands of light, and sinks into blue-green with depth.
// Its one sampler stays on unit 0, where the mesh's texture is bound.
uniform sampler2D surfaceMap;
uniform float time;  // seconds
varying vec3 eyeNormal;
varying vec3 eyePosition;
varying vec2 uv;
varying float depthShade;

void main() {
    vec2 ripple = 0.015 * vec2(sin(time * 3.0 + uv.y * 40.0), cos(time * 2.6 + uv.x * 40.0));
    vec3 base = texture2D(surfaceMap, uv + ripple).rgb;
    vec3 n = normalize(eyeNormal);
    float facing = abs(dot(n, normalize(-eyePosition)));
    float bands = 0.5 + 0.5 * sin(eyePosition.x * 7.0 + eyePosition.y * 5.0 + time * 2.0);
    vec3 water = vec3(0.15, 0.55, 0.65);
    vec3 colour = base * water * (0.7 + 1.3 * facing) + bands * bands * vec3(0.05, 0.18, 0.2);
    colour = mix(vec3(0.0, 0.06, 0.1), colour, depthShade);
    gl_FragColor = vec4(colour, 1.0);
}
