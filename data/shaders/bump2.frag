#version 120
// Variant of the tunnel lighting that reads the bump map as a tangent-space
// normal map (rgb = xyz * 0.5 + 0.5), with a Blinn highlight and a cool rim.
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
    float falloff = 1.0 / (1.0 + 0.03 * distance * distance);

    float diffuse = max(dot(n, l), 0.0);
    float specular = pow(max(dot(n, normalize(l + v)), 0.0), 48.0);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    vec3 base = texture2D(diffuseMap, diffuseUv).rgb;
    vec3 colour = base * (vec3(0.04, 0.06, 0.12) + diffuse * falloff * vec3(1.8, 1.5, 1.2))
                + specular * falloff * vec3(1.0, 0.9, 0.8) + rim * vec3(0.05, 0.12, 0.2);
    gl_FragColor = vec4(colour, 1.0);
}
