#version 120
// Molten rock: a domain-warped noise field flows slowly across the plane;
// its heat picks a colour from the fire ramp (cold at s = 0, white-hot at
// s = 1), cooled crust stays nearly black between glowing rivers, and the
// hottest seams pulse.
uniform float time;  // hundredths of a second
uniform sampler3D noiseMap;
uniform sampler2D fireMap;
varying vec2 uv;

void main() {
    float t = time * 0.001;
    vec3 p = vec3(uv * 0.22, t * 0.3);
    vec2 warp = texture3D(noiseMap, p + vec3(t * 0.4, 0.0, 0.0)).rg - 0.5;
    vec2 flow = uv * 0.3 + warp * 0.35 + vec2(t * 0.25, -t * 0.15);
    float heat = texture3D(noiseMap, vec3(flow, t * 0.2)).b * 0.65
               + texture3D(noiseMap, vec3(flow * 2.3 + 0.4, t * 0.35)).a * 0.35;
    // Rivers where the field crosses its middle, crust elsewhere.
    float river = 1.0 - smoothstep(0.0, 0.13, abs(heat - 0.5));
    float pulse = 0.85 + 0.15 * sin(t * 40.0 + heat * 25.0);
    float glow = clamp(river * pulse + 0.25 * smoothstep(0.45, 0.8, heat), 0.0, 1.0);
    // The grotto squares this picture twice (its caustics blend with the
    // destination colour) and tints it red: the ramp stops at yellow so the
    // hottest seams reach the screen orange, not a washed-out pink.
    vec3 fire = texture2D(fireMap, vec2(clamp(glow, 0.02, 0.8), 0.5)).rgb;
    gl_FragColor = vec4(fire * (0.5 + 0.7 * glow), 1.0);
}
