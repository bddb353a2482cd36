#version 120
// Lava plane: units 0 and 1 carry the same coordinate, six repeats across.
varying vec2 uv;

void main() {
    uv = gl_MultiTexCoord0.xy;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
