#version 120
// Cloudscape on the inside of the sky sphere (clouds and clouds2): each
// fragment gets the view direction from the eye through its point of the
// sphere.
uniform vec4 eyePos;
varying vec3 viewDirection;

void main() {
    viewDirection = gl_Vertex.xyz - eyePos.xyz;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
