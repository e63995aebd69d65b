// The window's fonts come with its assets; one missing, unreadable or not a
// font stops the start-up with one line naming it, before any window opens.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "E2eSupport.h"

namespace stratum::e2e {
namespace {

TEST(FontsTest, AFontThatCannotBeBakedIsOneMessageAndExitOne) {
    struct Case {
        const char* font;
        const char* damage;  // "remove", "empty", "text", "folder"
        const char* says;
    };
    const Case cases[] = {
        {"DejaVuSans.ttf", "remove", "is missing"},
        {"DejaVuSans-Bold.ttf", "remove", "is missing"},
        {"DejaVuSans.ttf", "text", "is not a TrueType font"},
        {"DejaVuSans-Bold.ttf", "empty", "is not a TrueType font"},
        {"DejaVuSans.ttf", "folder", "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " " + c.damage);
        ScratchDir dir("fonts");
        const std::filesystem::path assets = dir.Path() / "assets";
        std::filesystem::copy(Assets(), assets, std::filesystem::copy_options::recursive);
        const std::filesystem::path font = assets / "fonts" / c.font;
        std::filesystem::remove(font);
        if (std::string(c.damage) == "text") std::ofstream(font) << "not a font at all, but long enough to look";
        if (std::string(c.damage) == "empty") std::ofstream(font) << "";
        if (std::string(c.damage) == "folder") std::filesystem::create_directories(font);
        // No display is needed: the check comes before the window.
        const RunResult run = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + Executable() + " --ephemeral --assets " +
                                         assets.string());
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_EQ(run.output, "stratum: cannot start: the font " + font.string() + " " + c.says +
                                  " (reinstall the game, or give --assets a complete copy of its assets)\n");
    }
}

}  // namespace
}  // namespace stratum::e2e
