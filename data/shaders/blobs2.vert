#version 120
// The blobs' enclosure, seen from inside: its wall's directions are
// compared with the directions of three blob centres.
varying vec3 direction;
varying vec3 eyeNormal;
varying vec3 eyePosition;
varying vec2 uv;

void main() {
    direction = normalize(gl_Vertex.xyz);
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    eyePosition = eye.xyz;
    eyeNormal = gl_NormalMatrix * gl_Normal;
    uv = gl_MultiTexCoord0.xy;
    gl_Position = gl_ProjectionMatrix * eye;
}
