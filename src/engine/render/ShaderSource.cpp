// Composition of a shader stage from the embedded files.
#include "engine/render/ShaderSource.h"

#include <cassert>

namespace engine {
namespace {

using Span = std::span<const std::string_view>;

// The files of each stage after the header and defines, in order.
std::span<const std::string_view> Files(ShaderProgram program, ShaderStage stage) {
    // The arrays are static because the returned span only points at them and must outlive the
    // call. Order counts, since GLSL needs a declaration before its use: lighting.glsl precedes
    // the stage's own file.
    static constexpr std::string_view kLitVertex[] = {"lighting.glsl", "lit.vert.glsl"};
    static constexpr std::string_view kLitFragment[] = {"lighting.glsl", "lit.frag.glsl"};
    static constexpr std::string_view kDepthVertex[] = {"depth.vert.glsl"};
    static constexpr std::string_view kDepthFragment[] = {"depth.frag.glsl"};
    static constexpr std::string_view kUiVertex[] = {"ui.vert.glsl"};
    static constexpr std::string_view kUiFragment[] = {"ui.frag.glsl"};
    static constexpr std::string_view kUpscaleVertex[] = {"upscale.vert.glsl"};
    static constexpr std::string_view kUpscaleFragment[] = {"upscale.frag.glsl"};
    const bool vertex = stage == ShaderStage::Vertex;
    switch (program) {
    case ShaderProgram::Lit: return vertex ? Span(kLitVertex) : Span(kLitFragment);
    case ShaderProgram::Depth: return vertex ? Span(kDepthVertex) : Span(kDepthFragment);
    case ShaderProgram::Ui: return vertex ? Span(kUiVertex) : Span(kUiFragment);
    case ShaderProgram::Upscale: return vertex ? Span(kUpscaleVertex) : Span(kUpscaleFragment);
    }
    // Reached only by a value outside the enum; Stage then returns the header alone.
    return {};
}

}  // namespace

std::string_view ShaderSource::Name(ShaderProgram program) {
    switch (program) {
    case ShaderProgram::Lit: return "lit";
    case ShaderProgram::Depth: return "depth";
    case ShaderProgram::Ui: return "ui";
    case ShaderProgram::Upscale: return "upscale";
    }
    return "";
}

std::string_view ShaderSource::Header(ShaderProfile profile) {
    if (profile == ShaderProfile::Desktop) return "#version 330 core\n";
    return "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
}

// Matches the exact name, extension included. The result is a view of the embedded text, not a
// copy.
std::string_view ShaderSource::File(std::string_view name) {
    for (const ShaderFile& file : EmbeddedShaderFiles())
        if (file.name == name) return file.text;
    return {};
}

std::string ShaderSource::Stage(ShaderProgram program, ShaderStage stage, ShaderProfile profile, bool software) {
    // The header goes in first because GLSL allows only comments and white space before #version.
    // A desktop lit vertex stage is then the version line, the two defines, lighting.glsl and
    // lit.vert.glsl. Both lit stages must be built with the same software value, or their
    // PER_VERTEX settings would differ.
    std::string text(Header(profile));
    // A branch on a uniform would still cost both sides, so the variant is
    // chosen when the program is built.
    if (program == ShaderProgram::Lit)
        text += software ? "#define SHADOW_TAPS 1\n#define PER_VERTEX 1\n" : "#define SHADOW_TAPS 4\n#define PER_VERTEX 0\n";
    // Nothing is put between the files, so each must end with a newline or the next one's first
    // line would join its last.
    for (std::string_view name : Files(program, stage)) {
        const std::string_view body = File(name);
        // Checked in debug builds only; with NDEBUG an absent file adds no text, and the gap shows
        // up when the shader is compiled or linked.
        assert(!body.empty() && "a shader file named in ShaderSource is not embedded");
        text += body;
    }
    return text;
}

}  // namespace engine
