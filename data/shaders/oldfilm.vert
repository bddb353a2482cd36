#version 120
// Old-film filter: a full-screen quad; the three maps share one coordinate.
varying vec2 uv;

void main() {
    uv = gl_MultiTexCoord0.xy;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
