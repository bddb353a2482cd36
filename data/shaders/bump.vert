#version 120
// Fluted tunnel, lit per pixel (bump and bump2). The geometry sends
// positions and texture coordinates only, so the surface frame comes from
// the position: the tube runs along z with radius 0.8 + 0.15 sin(8a) at
// angle a. Light and eye are in the tunnel's own space; vectors go to the
// fragment in tangent space.
uniform vec4 eyePos;
uniform vec4 lightPos;
varying vec2 diffuseUv;
varying vec2 bumpUv;
varying vec3 lightVector;
varying vec3 viewVector;

void main() {
    vec3 p = gl_Vertex.xyz;
    float a = atan(p.y, p.x);
    vec3 radial = vec3(cos(a), sin(a), 0.0);
    vec3 around = vec3(-sin(a), cos(a), 0.0);
    float radius = 0.8 + 0.15 * sin(8.0 * a);
    float slope = 1.2 * cos(8.0 * a);  // d radius / d a
    // Texture s grows with a, t shrinks along +z; the normal faces the axis.
    vec3 tangent = normalize(radial * slope + around * radius);
    vec3 bitangent = vec3(0.0, 0.0, -1.0);
    vec3 normal = normalize(around * slope - radial * radius);

    vec3 toLight = lightPos.xyz - p;
    vec3 toEye = eyePos.xyz - p;
    lightVector = vec3(dot(toLight, tangent), dot(toLight, bitangent), dot(toLight, normal));
    viewVector = vec3(dot(toEye, tangent), dot(toEye, bitangent), dot(toEye, normal));
    diffuseUv = gl_MultiTexCoord0.xy;
    bumpUv = gl_MultiTexCoord1.xy;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
