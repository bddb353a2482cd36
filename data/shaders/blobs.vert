#version 120
// Blob: a sphere that reaches for the other three like a metaball. Each
// vertex moves outwards along its direction from the blob's own centre,
// pulled by every other blob whose surface it comes near: the pull peaks
// where the two spheres meet and fades within 0.4 radii outside, so the
// crease between overlapping blobs fills into a neck and two blobs that
// pass close stretch towards each other across the gap. Works in the
// blob's own units: its centre at the origin, its radius 1.
uniform vec4 pos1;
uniform vec4 pos2;
uniform vec4 pos3;
uniform vec4 centre;  // this blob's centre, in the same space as pos1 ... pos3
varying vec3 eyeNormal;
varying vec3 eyePosition;
varying vec2 uv;
varying float bulge;

const float stretch = 0.12;  // largest move, in radii
const float reach = 0.4;     // how far outside a neighbour the pull reaches
const float depth = 0.1;     // and how far inside it, where it fills the crease

// Pull of the neighbour at `other` on the surface point `direction`: it
// peaks on the neighbour's surface, where the two spheres meet. Points deep
// inside the neighbour stay put: the camera flies through blobs and sees
// them from there.
float pull(vec3 direction, vec3 other) {
    float gap = length(other - direction) - 1.0;  // negative inside the neighbour
    float fade = gap / (gap > 0.0 ? reach : depth);
    float facing = 0.5 + 0.5 * dot(direction, normalize(other + vec3(1e-4)));
    return exp(-fade * fade) * facing;
}

void main() {
    // The mesh is placed unrotated and uniformly scaled; the camera's view
    // is rigid, so the scale is the length of a modelview column.
    float scale = length(gl_ModelViewMatrix[0].xyz);
    vec3 direction = normalize(gl_Vertex.xyz);
    // Pulls combine like overlapping shadows: however many neighbours pull,
    // the move stays within `stretch`.
    float keep = (1.0 - pull(direction, (pos1.xyz - centre.xyz) / scale)) *
                 (1.0 - pull(direction, (pos2.xyz - centre.xyz) / scale)) *
                 (1.0 - pull(direction, (pos3.xyz - centre.xyz) / scale));
    bulge = 1.0 - keep;
    vec4 vertex = vec4(gl_Vertex.xyz * (1.0 + stretch * bulge), 1.0);
    vec4 eye = gl_ModelViewMatrix * vertex;
    eyePosition = eye.xyz;
    eyeNormal = gl_NormalMatrix * gl_Normal;
    uv = gl_MultiTexCoord0.xy;
    gl_Position = gl_ProjectionMatrix * eye;
}
