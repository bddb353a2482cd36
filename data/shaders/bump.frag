#version 120
// Per-pixel lighting of the tunnel: the bump map is a tangent-space normal
// map (rgb = xyz * 0.5 + 0.5, x along s, y along t); diffuse map times a
// warm point light with a soft falloff, a specular glint, and a cold
// ambient so the unlit flutes stay blue.
uniform sampler2D diffuseMap;
uniform sampler2D bumpMap;
varying vec2 diffuseUv;
varying vec2 bumpUv;
varying vec3 lightVector;
varying vec3 viewVector;

void main() {
    vec3 n = normalize(texture2D(bumpMap, bumpUv).rgb * 2.0 - 1.0);
    vec3 l = normalize(lightVector);
    vec3 v = normalize(viewVector);
    float distance = length(lightVector);
    float falloff = 1.0 / (1.0 + 0.012 * distance * distance);

    float diffuse = max(dot(n, l), 0.0);
    float specular = pow(max(dot(reflect(-l, n), v), 0.0), 24.0);
    vec3 base = texture2D(diffuseMap, diffuseUv).rgb;
    vec3 colour = base * (vec3(0.06, 0.09, 0.16) + diffuse * falloff * vec3(2.4, 2.0, 1.5))
                + specular * falloff * vec3(1.2, 1.05, 0.85);
    gl_FragColor = vec4(colour, 1.0);
}
