// The renderer's GLSL, one source for desktop GL 3.3 core and GL ES 3.0
// (WebGL 2): the files of shaders/ are embedded at build time, and a
// program's stage is the profile's version-and-precision header, the
// variant's defines, then its files. No GL here, so a test can hand the
// exact text the driver gets to an offline compiler.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace engine {

// A file of src/engine/render/shaders as built into the binary.
struct ShaderFile {
    std::string_view name;  // "lit.frag.glsl"
    std::string_view text;
};

// Every embedded file, by name (generated at build time).
std::span<const ShaderFile> EmbeddedShaderFiles();

enum class ShaderProfile { Desktop, Es };
enum class ShaderStage { Vertex, Fragment };
enum class ShaderProgram { Lit, Depth, Ui, Upscale };

class ShaderSource {
public:
    static constexpr ShaderProgram kPrograms[] = {ShaderProgram::Lit, ShaderProgram::Depth, ShaderProgram::Ui,
                                                  ShaderProgram::Upscale};
    static std::string_view Name(ShaderProgram program);
    // "#version 330 core", or "#version 300 es" with the default precisions
    // GLSL ES leaves undefined (float in fragments, shadow samplers).
    static std::string_view Header(ShaderProfile profile);
    // An embedded file's text; empty for a name that is not embedded.
    static std::string_view File(std::string_view name);
    // The whole text of one stage. `software` picks the lit shader's cheap
    // variant (one shadow tap, lamp, rim and fog per vertex); the other
    // programs have one variant.
    static std::string Stage(ShaderProgram program, ShaderStage stage, ShaderProfile profile, bool software);
};

}  // namespace engine
