#version 120
// Water surface over the pool: the quad carries its normal, a tangent on
// unit 1 and a binormal on unit 2; shading happens in the quad's own space.
varying vec3 position;
varying vec3 normal;
varying vec3 tangent;
varying vec3 binormal;
varying vec2 uv;

void main() {
    position = gl_Vertex.xyz;
    normal = gl_Normal;
    tangent = gl_MultiTexCoord1.xyz;
    binormal = gl_MultiTexCoord2.xyz;
    uv = gl_MultiTexCoord0.xy;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
