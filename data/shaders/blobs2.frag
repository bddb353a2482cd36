#version 120
// Enclosure wall: a dim, deep-blue version of the organic map under moving
// caustics, with coloured glows where the blobs are nearest the wall.
uniform sampler2D textureMap;
uniform sampler2D textureMap2;
uniform vec4 pos1;
uniform vec4 pos2;
uniform vec4 pos3;
varying vec3 direction;
varying vec3 eyeNormal;
varying vec3 eyePosition;
varying vec2 uv;

float glowTowards(vec3 centre) {
    float facing = max(dot(normalize(direction), normalize(centre + vec3(1e-4))), 0.0);
    return pow(facing, 12.0) * (0.4 + 0.4 * length(centre));
}

void main() {
    vec3 pattern = texture2D(textureMap, uv * 2.0).rgb;
    vec3 caustics = texture2D(textureMap2, uv * 6.0).rgb;
    vec3 colour = pattern * vec3(0.10, 0.22, 0.38) + caustics * vec3(0.08, 0.25, 0.32);
    colour += glowTowards(pos1.xyz) * vec3(0.9, 0.35, 0.15)
            + glowTowards(pos2.xyz) * vec3(0.2, 0.6, 0.9)
            + glowTowards(pos3.xyz) * vec3(0.7, 0.25, 0.8);
    float facing = abs(dot(normalize(eyeNormal), normalize(-eyePosition)));
    gl_FragColor = vec4(colour * (0.6 + 0.4 * facing), 1.0);
}
