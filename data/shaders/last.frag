#version 120
// Polished chrome: the reflected sky with its contrast raised, slightly
// cooled, brighter at grazing angles, plus the hard glint of a light above
// and to the right of the screen.
uniform samplerCube envMap;
varying vec3 reflected;
varying float facing;

void main() {
    vec3 r = normalize(reflected);
    vec3 sky = textureCube(envMap, r).rgb;
    float fresnel = 0.75 + 0.5 * pow(1.0 - facing, 3.0);
    float luma = dot(sky, vec3(0.299, 0.587, 0.114));
    float towardsLight = max(dot(r, normalize(vec3(0.4, 0.7, 0.6))), 0.0);
    float glint = 0.35 * pow(towardsLight, 6.0) + pow(towardsLight, 48.0);
    vec3 colour = sky * (0.6 + 2.2 * luma) * fresnel * vec3(0.92, 0.97, 1.05) + vec3(glint) + vec3(0.04, 0.045, 0.06);
    gl_FragColor = vec4(colour, 1.0);
}
