#version 120
// Hedgehog: the body is a ball of radius about 0.3 under spikes reaching
// 0.5; everything farther out than the body sways sideways with time, more
// towards the tip, each spike in its own phase.
uniform float time;  // ten-thousandths of a second
varying vec3 eyeNormal;
varying vec3 eyePosition;
varying vec2 uv;
varying vec2 causticsUv;
varying float tip;

const float kBodyRadius = 0.3;
const float kSpikeLength = 0.2;

void main() {
    vec3 p = gl_Vertex.xyz;
    float radius = length(p);
    vec3 radial = p / max(radius, 1e-4);
    float reach = max(radius - kBodyRadius, 0.0);
    vec3 sway = vec3(sin(time * 48.0 + p.y * 15.0 + p.z * 7.0),
                     sin(time * 41.0 + p.z * 15.0 + p.x * 7.0),
                     sin(time * 53.0 + p.x * 15.0 + p.y * 7.0));
    // Sideways only: remove the part along the spike.
    sway -= radial * dot(sway, radial);
    tip = clamp(reach / kSpikeLength, 0.0, 1.0);
    p += sway * tip * tip * kSpikeLength * 0.35;

    vec4 eye = gl_ModelViewMatrix * vec4(p, 1.0);
    eyePosition = eye.xyz;
    eyeNormal = gl_NormalMatrix * gl_Normal;
    uv = gl_MultiTexCoord0.xy;
    causticsUv = gl_MultiTexCoord1.xy;
    gl_Position = gl_ProjectionMatrix * eye;
}
