#version 120
// Wet-metal variant of the tunnel lighting: the same normal map, a tight
// Blinn highlight, a cool rim at grazing angles and a darker ambient.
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
    float specular = pow(max(dot(n, normalize(l + v)), 0.0), 48.0);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    vec3 base = texture2D(diffuseMap, diffuseUv).rgb;
    vec3 colour = base * (vec3(0.03, 0.05, 0.10) + diffuse * falloff * vec3(1.6, 1.4, 1.2))
                + specular * falloff * vec3(1.4, 1.3, 1.1) + rim * vec3(0.05, 0.14, 0.24);
    gl_FragColor = vec4(colour, 1.0);
}
