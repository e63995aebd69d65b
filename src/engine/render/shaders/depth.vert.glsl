// Depth only: the shadow casters seen from the light, or a camera's depth
// laid down before its lit pass. The same sum as the lit program's, and
// invariant, so that both give every pixel the same depth.
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
invariant gl_Position;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    gl_Position = uViewProj * world;
}
