#version 120
// Polished chrome: the reflected sky, slightly cooled, darker face-on and
// brighter at grazing angles, with a hard highlight where the sky is bright.
uniform samplerCube envMap;
varying vec3 reflected;
varying float facing;

void main() {
    vec3 sky = textureCube(envMap, reflected).rgb;
    float fresnel = 0.55 + 0.45 * pow(1.0 - facing, 3.0);
    float luma = dot(sky, vec3(0.299, 0.587, 0.114));
    vec3 colour = sky * fresnel * vec3(0.92, 0.97, 1.05) + pow(luma, 6.0) * vec3(0.8);
    gl_FragColor = vec4(colour, 1.0);
}
