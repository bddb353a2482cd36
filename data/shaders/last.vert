#version 120
// Chrome dodecahedra: the object's own modelview matrix (uniform
// cubeMapMatrix) takes the vertex and its facet normal to eye space, where
// the eye sits at eyePos; the reflected ray looks up the sky.
uniform mat4 cubeMapMatrix;
uniform vec4 eyePos;
varying vec3 reflected;
varying float facing;

void main() {
    vec4 eye = cubeMapMatrix * gl_Vertex;
    vec3 n = normalize(mat3(cubeMapMatrix) * gl_Normal);
    vec3 incident = normalize(eye.xyz - eyePos.xyz);
    reflected = reflect(incident, n);
    facing = abs(dot(incident, n));
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
