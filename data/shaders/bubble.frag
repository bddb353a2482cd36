#version 120
// Thin-film colours: the film's thickness is a swirl of 3D noise plus the
// viewing angle, looked up in the fringe ramp; the sky is reflected with a
// Schlick Fresnel term whose face-on reflectance per channel is r01. The
// alpha carries the strength, since the bubble is added onto the picture.
uniform sampler3D noiseMap;
uniform sampler2D fringeMap;
uniform samplerCube reflectionMap;
uniform vec4 eyePos;
uniform vec4 r01;
uniform float time;  // seconds
varying vec3 eyeNormal;
varying vec3 eyePosition;
varying vec3 surfacePoint;

void main() {
    vec3 n = normalize(eyeNormal);
    vec3 v = normalize(-eyePosition);
    float facing = abs(dot(n, v));
    vec3 fresnel = r01.rgb + (1.0 - r01.rgb) * pow(1.0 - facing, 5.0);

    vec3 swirlPoint = surfacePoint * 0.35 + vec3(0.0, time * 0.06, time * 0.04);
    float swirl = texture3D(noiseMap, swirlPoint).r + 0.5 * texture3D(noiseMap, swirlPoint * 2.0).g;
    // Thinner on the side facing eyePos, as if the film drained there.
    float drain = dot(surfacePoint, normalize(eyePos.xyz)) * 0.15;
    float thickness = clamp(0.15 + swirl * 0.45 + (1.0 - facing) * 0.25 + drain, 0.02, 0.98);
    // The ramp: thickness along s, viewing angle along t (face-on at t = 1).
    vec3 film = texture2D(fringeMap, vec2(thickness, facing)).rgb;
    vec3 sky = textureCube(reflectionMap, reflect(-v, n)).rgb;

    vec3 colour = film * (0.45 + fresnel) + sky * (0.2 + 0.8 * fresnel);
    float alpha = clamp(0.2 + 0.8 * pow(1.0 - facing, 2.0), 0.0, 1.0);
    gl_FragColor = vec4(colour, alpha);
}
