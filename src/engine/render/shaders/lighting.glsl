// The lamp, the rim and the fog at a world point with normal `n`, for both
// stages of the lit shader: worked out per vertex on a software renderer,
// per fragment elsewhere.
uniform vec3 uCameraPos;
uniform vec3 uLampPos;
uniform vec3 uLampColor;
uniform float uLampRange;
uniform float uFogStart;
uniform float uFogEnd;
vec3 Lamp(vec3 n, vec3 world) {
    vec3 toLamp = uLampPos - world;
    float lampFade = clamp(1.0 - length(toLamp) / max(uLampRange, 0.001), 0.0, 1.0);
    return uLampColor * lampFade * lampFade * (0.35 + 0.65 * max(dot(n, normalize(toLamp)), 0.0));
}
float Rim(vec3 n, vec3 world) { return pow(1.0 - max(dot(n, normalize(uCameraPos - world)), 0.0), 3.0); }
float Fog(vec3 world) {
    return clamp((length(world - uCameraPos) - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 0.85);
}
