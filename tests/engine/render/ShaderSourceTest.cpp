// Every shader the renderer builds compiles and links as GLSL 3.30 core and
// as GLSL ES 3.00 (WebGL 2), checked by Khronos' reference compiler on the
// exact text the driver gets, so the ES profile cannot drift.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/render/ShaderSource.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Holds the outcome of one run of the command-line compiler. Each program is assembled per stage
// and profile, written to two files in a scratch directory and linked there; the other tests
// examine the assembled text directly. The status starts at -1, so a run that could not be started
// counts as a failure.
struct Compiled {
    int status = -1;
    std::string output;
};

// Links the two stages with glslangValidator (which checks that the
// stages' shared uniforms and varyings agree, precision included).
Compiled Validate(const fs::path& dir, const std::string& vertex, const std::string& fragment) {
    // The validator tells the stage from the extension, .vert or .frag.
    const fs::path vs = dir / "shader.vert", fragmentPath = dir / "shader.frag";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // command reads it.
    std::ofstream(vs) << vertex;
    std::ofstream(fragmentPath) << fragment;
    // The paths are quoted for the shell, and 2>&1 joins the error stream to the output, since
    // popen reads standard output alone.
    const std::string command =
        std::string("'") + STRATUM_GLSLANG + "' -l '" + vs.string() + "' '" + fragmentPath.string() + "' 2>&1";
    Compiled result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    // A line longer than the buffer arrives in several pieces, which are simply appended.
    std::array<char, 512> chunk{};
    while (fgets(chunk.data(), static_cast<int>(chunk.size()), pipe)) result.output += chunk.data();
    // Waits for the validator to end; 0 means it exited normally with code 0.
    result.status = pclose(pipe);
    return result;
}

TEST(ShaderSourceTest, EveryProgramCompilesForBothProfiles) {
    ASSERT_TRUE(fs::exists(STRATUM_GLSLANG)) << "glslangValidator is missing: run scripts/setup (glslang-tools)";
    std::string dirTemplate = (fs::temp_directory_path() / "stratum-shaders-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer, and dir can be set only afterwards.
    ASSERT_NE(mkdtemp(dirTemplate.data()), nullptr);
    const fs::path dir = dirTemplate;
    for (ShaderProgram program : ShaderSource::kPrograms)
        for (ShaderProfile profile : {ShaderProfile::Desktop, ShaderProfile::Es})
            for (bool software : {false, true}) {
                // Every combination reuses the same two file names, each overwriting the last.
                const Compiled c = Validate(dir, ShaderSource::Stage(program, ShaderStage::Vertex, profile, software),
                                            ShaderSource::Stage(program, ShaderStage::Fragment, profile, software));
                // EXPECT lets the loop go on, so one run reports every failing combination and
                // still reaches the clean-up at the end.
                EXPECT_EQ(c.status, 0) << ShaderSource::Name(program)
                                       << (profile == ShaderProfile::Es ? " as GLSL ES 3.00" : " as GLSL 3.30")
                                       << (software ? ", software variant" : "") << ":\n"
                                       << c.output;
            }
    fs::remove_all(dir);
}

TEST(ShaderSourceTest, EachStageOpensWithItsProfilesHeader) {
    for (ShaderProgram program : ShaderSource::kPrograms)
        for (ShaderStage stage : {ShaderStage::Vertex, ShaderStage::Fragment}) {
            const std::string desktop = ShaderSource::Stage(program, stage, ShaderProfile::Desktop, false);
            const std::string es = ShaderSource::Stage(program, stage, ShaderProfile::Es, false);
            // rfind with position 0 can match only at the start, which makes it a prefix test.
            EXPECT_EQ(desktop.rfind("#version 330 core\n", 0), 0u) << ShaderSource::Name(program);
            EXPECT_EQ(es.rfind("#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n", 0), 0u)
                << ShaderSource::Name(program);
            // The bodies are shared: only the header differs.
            EXPECT_EQ(desktop.substr(ShaderSource::Header(ShaderProfile::Desktop).size()),
                      es.substr(ShaderSource::Header(ShaderProfile::Es).size()));
            // The search starts at 1 to pass over the header's own #version at position 0.
            EXPECT_EQ(es.find("#version", 1), std::string::npos) << "a body names its own version";
            EXPECT_EQ(es.find("precision", ShaderSource::Header(ShaderProfile::Es).size()), std::string::npos)
                << ShaderSource::Name(program) << ": precision belongs in the header";
        }
}

// Collects the names of the files whose full text occurs in some assembled stage, then requires
// every embedded file to be among them.
TEST(ShaderSourceTest, EveryEmbeddedFileIsPartOfAProgram) {
    std::set<std::string> used;
    for (ShaderProgram program : ShaderSource::kPrograms)
        for (ShaderStage stage : {ShaderStage::Vertex, ShaderStage::Fragment}) {
            const std::string text = ShaderSource::Stage(program, stage, ShaderProfile::Desktop, true);
            for (const ShaderFile& file : EmbeddedShaderFiles())
                if (text.find(file.text) != std::string::npos) used.insert(std::string(file.name));
        }
    // With an empty list the loop below would check nothing and pass.
    ASSERT_FALSE(EmbeddedShaderFiles().empty());
    for (const ShaderFile& file : EmbeddedShaderFiles()) {
        // An empty text is found in any string and would count as used, so it needs this check of
        // its own.
        EXPECT_FALSE(file.text.empty()) << file.name;
        EXPECT_TRUE(used.count(std::string(file.name))) << file.name << " is embedded but no program uses it";
    }
    // An unknown name yields empty text.
    EXPECT_TRUE(ShaderSource::File("no-such.glsl").empty());
}

}  // namespace
}  // namespace engine
