#version 120
// The hedgehog seen through moving water: the whole shape sways in slow
// waves; texture coordinates come from unit 0 (the mesh's own texture).
uniform float time;  // seconds
varying vec3 eyeNormal;
varying vec3 eyePosition;
varying vec2 uv;
varying float depthShade;

void main() {
    vec3 p = gl_Vertex.xyz;
    p += 0.05 * vec3(sin(time * 2.1 + p.y * 6.0), sin(time * 1.7 + p.z * 6.0), sin(time * 2.5 + p.x * 6.0));
    vec4 eye = gl_ModelViewMatrix * vec4(p, 1.0);
    eyePosition = eye.xyz;
    eyeNormal = gl_NormalMatrix * gl_Normal;
    uv = gl_MultiTexCoord0.xy;
    depthShade = clamp(1.2 - 0.12 * length(eye.xyz), 0.2, 1.0);
    gl_Position = gl_ProjectionMatrix * eye;
}
