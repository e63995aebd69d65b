// Depth only; the colour is never stored.
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
