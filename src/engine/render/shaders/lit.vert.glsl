// The lit models: world position, normal and colour for the fragments, and
// the point's place in the shadow map.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec4 vColor;
out vec4 vLightPos;
out vec3 vWorld;
// The same depth as the depth program's, for the software renderer's depth pass.
invariant gl_Position;
#if PER_VERTEX
// The lamp, the rim and the fog change slowly across the blocky models'
// faces: on a software renderer they are worked out per vertex.
out vec3 vLamp;
out float vRim;
out float vFog;
#endif
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMat * aNormal;
    vColor = aColor;
    vLightPos = uLightViewProj * world;
    gl_Position = uViewProj * world;
#if PER_VERTEX
    vec3 n = normalize(vNormal);
    vLamp = Lamp(n, vWorld);
    vRim = Rim(n, vWorld);
    vFog = Fog(vWorld);
#endif
}
