#version 120
// Old-film filter: the frame in sepia with grain, flicker, gate weave and a
// vignette; scratches and dust jump to new places every few film frames.
uniform sampler2D mainTex;
uniform sampler2D scratchTex;
uniform sampler2D blipTex;
uniform float time;  // seconds
varying vec2 uv;

float hash(float n) { return fract(sin(n) * 43758.5453); }
float hash2(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }

void main() {
    // The projector runs at 18 frames a second: every effect steps per frame.
    float frame = floor(time * 18.0);
    vec2 weave = vec2(hash(frame) - 0.5, hash(frame + 7.0) - 0.5) * vec2(0.003, 0.006);
    vec3 picture = texture2D(mainTex, uv + weave).rgb;
    float luma = dot(picture, vec3(0.299, 0.587, 0.114));
    // Lift the blacks a little: old prints never reach pure black.
    vec3 colour = (0.06 + 0.94 * luma) * vec3(1.08, 0.93, 0.72);

    float flicker = 0.88 + 0.12 * hash(frame + 3.0);
    colour *= flicker;

    float grain = hash2(floor(uv * vec2(400.0, 300.0)) + frame * 0.37) - 0.5;
    colour += grain * 0.09;

    // Scratches: a long vertical run through the strip, jumping sideways now and then.
    float scratchJump = floor(time * 2.5);
    vec2 scratchUv = vec2(uv.x * 0.8 + hash(scratchJump), uv.y * 0.25 + time * 3.0);
    float scratch = texture2D(scratchTex, scratchUv).r;
    colour = mix(colour, vec3(0.96, 0.92, 0.82), scratch * 0.7);

    // Dust: a fresh scatter of blips on every frame, dark as dirt on the print.
    vec2 blipUv = uv * vec2(1.6, 1.2) + vec2(hash(frame + 13.0), hash(frame + 29.0));
    float blip = texture2D(blipTex, blipUv).r;
    colour *= 1.0 - 0.85 * blip;

    vec2 centred = uv - 0.5;
    float vignette = 1.0 - 0.75 * smoothstep(0.25, 0.75, length(centred * vec2(1.1, 1.0)));
    gl_FragColor = vec4(colour * vignette, 1.0);
}
