#version 120
// Soap bubble: GLUT's sphere (normals, no texture coordinates) wobbles a
// little; the fragment gets eye-space vectors and the object-space point.
uniform float time;  // seconds
varying vec3 eyeNormal;
varying vec3 eyePosition;
varying vec3 surfacePoint;

void main() {
    vec3 p = gl_Vertex.xyz;
    float wobble = 0.04 * sin(time * 5.0 + p.y * 30.0) * sin(time * 3.0 + p.x * 25.0);
    p += gl_Normal * wobble * length(p);
    surfacePoint = normalize(gl_Vertex.xyz);
    vec4 eye = gl_ModelViewMatrix * vec4(p, 1.0);
    eyePosition = eye.xyz;
    eyeNormal = gl_NormalMatrix * gl_Normal;
    gl_Position = gl_ProjectionMatrix * eye;
}
