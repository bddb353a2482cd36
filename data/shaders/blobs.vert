#version 120
// Blob: a unit sphere that bulges towards the other three blob centres,
// like metaballs reaching for each other. The centres come in the world
// space of the scene; a blob sits near the origin, so their directions from
// the origin stand in for the directions from the blob.
uniform vec4 pos1;
uniform vec4 pos2;
uniform vec4 pos3;
varying vec3 eyeNormal;
varying vec3 eyePosition;
varying vec2 uv;
varying float bulge;

float pull(vec3 direction, vec3 centre) {
    float facing = max(dot(direction, normalize(centre + vec3(1e-4))), 0.0);
    return pow(facing, 5.0) / (0.5 + 0.5 * dot(centre, centre));
}

void main() {
    vec3 direction = normalize(gl_Vertex.xyz);
    bulge = pull(direction, pos1.xyz) + pull(direction, pos2.xyz) + pull(direction, pos3.xyz);
    vec4 vertex = vec4(gl_Vertex.xyz * (1.0 + 0.45 * bulge), 1.0);
    vec4 eye = gl_ModelViewMatrix * vertex;
    eyePosition = eye.xyz;
    eyeNormal = gl_NormalMatrix * gl_Normal;
    uv = gl_MultiTexCoord0.xy;
    gl_Position = gl_ProjectionMatrix * eye;
}
