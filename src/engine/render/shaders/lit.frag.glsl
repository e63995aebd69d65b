// The lit models: vertex colour times the material's, the sun with its
// shadow map, sky and ground ambient, the lamp, a rim light and fog.
in vec3 vNormal;
in vec4 vColor;
in vec4 vLightPos;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec4 uUpColor;
uniform float uUseUp;
uniform vec3 uEmission;
uniform vec3 uRim;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform sampler2DShadow uShadowMap;
uniform int uShadowMode;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;  // one texel of the map, in texture coordinates
uniform vec3 uFogColor;
#if PER_VERTEX
in vec3 vLamp;
in float vRim;
in float vFog;
#endif
out vec4 fragColor;

float Shadow(vec3 n) {
    if (uShadowMode == 0) return 1.0;
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float bias = max(0.004 * (1.0 - dot(n, uLightDir)), 0.0008);
    if (uShadowMode == 1 || SHADOW_TAPS < 4) return texture(uShadowMap, vec3(p.xy, p.z - bias));
    // Four filtered taps (each already a 2 x 2 comparison) for soft edges.
    float sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 offset = vec2(i % 2 == 0 ? -0.75 : 0.75, i < 2 ? -0.75 : 0.75) * uShadowTexel;
        sum += texture(uShadowMap, vec3(p.xy + offset, p.z - bias));
    }
    return sum * 0.25;
}

void main() {
    vec3 n = normalize(vNormal);
    vec4 base = vColor * uColor;
    // Only the untouched surface (world height 0) takes the up colour; a
    // dug floor is the top of its own layer, a shade lighter than its sides,
    // so the strata read on the floors as on the walls.
    if (uUseUp > 0.5 && n.y > 0.5) {
        base.rgb = vWorld.y > -0.02 ? uUpColor.rgb * vColor.rgb : min(base.rgb * 1.18, vec3(1.0));
    }
    float ndl = max(dot(n, uLightDir), 0.0);
    float lit = mix(1.0, Shadow(n), uShadowStrength);
    // Sky from above, warm ground bounce from below.
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
#if PER_VERTEX
    vec3 color = base.rgb * (ambient + uLightColor * ndl * lit + vLamp) + uEmission + uRim * vRim;
    fragColor = vec4(mix(color, uFogColor, vFog), base.a);
#else
    vec3 color = base.rgb * (ambient + uLightColor * ndl * lit + Lamp(n, vWorld)) + uEmission;
    // A rim light along the silhouette, for the models that ask for one.
    color += uRim * Rim(n, vWorld);
    fragColor = vec4(mix(color, uFogColor, Fog(vWorld)), base.a);
#endif
}
