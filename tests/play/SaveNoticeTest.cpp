// When progress cannot reach the disk the player sees it on screen, the
// driver's state and pause say so, and the exit code of a drive run tells
// its caller; once the disk takes writes again the notice goes.
#include "play/SaveNotice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/scene/World.h"
#include "run/Driver.h"
#include "shell/ShellFixture.h"
#include "support/ScratchDir.h"

namespace stratum {
namespace {

using nlohmann::json;

class SaveNoticeTest : public ::testing::Test {
protected:
    SaveNoticeTest() : assets(test::LoadAssets(test::ShippedAssets())) {
        // A folder where the settings file should be: nothing can be written.
        std::filesystem::create_directories(folder / "settings.db");
    }
    // The driver goes before its folder.
    ~SaveNoticeTest() override { driver.reset(); }

    void Start() {
        DriverOptions options;
        options.dataDir = folder;
        driver = std::make_unique<Driver>(assets, options);
    }
    bool NoticeShown() {
        const auto* notice = driver->world().FindObjectOfType<SaveNotice>();
        return notice && notice->Shown();
    }

    GameAssets assets;
    testing::ScratchDir scratch{"notice"};
    const std::filesystem::path& folder = scratch.Path();
    std::unique_ptr<Driver> driver;
};

TEST_F(SaveNoticeTest, AStoreThatCannotWriteIsShownAndReported) {
    Start();
    EXPECT_FALSE(driver->Handle(R"({"op":"state"})")["state"]["saveProblem"].is_null());
    ASSERT_EQ(driver->Handle(R"({"op":"step","seconds":1})").value("ok", false), true);
    EXPECT_TRUE(NoticeShown());

    const json pause = driver->Handle(R"({"op":"pause"})");
    EXPECT_EQ(pause.value("ok", true), false) << pause.dump();
    EXPECT_EQ(pause["paused"], true);
    driver->Handle(R"({"op":"resume"})");

    std::istringstream in(R"({"op":"quit"})" "\n");
    std::ostringstream out;
    EXPECT_EQ(driver->Run(in, out), 2) << "a last save that failed is no clean exit";
    EXPECT_NE(out.str().find("could not be saved"), std::string::npos) << out.str();
}

TEST_F(SaveNoticeTest, TheNoticeGoesOnceTheFileCanBeWritten) {
    Start();
    ASSERT_EQ(driver->Handle(R"({"op":"step","seconds":1})").value("ok", false), true);
    ASSERT_TRUE(NoticeShown());
    std::filesystem::remove(folder / "settings.db");  // the player mends it
    const json pause = driver->Handle(R"({"op":"pause"})");
    EXPECT_EQ(pause.value("ok", false), true) << pause.dump();
    driver->Handle(R"({"op":"resume"})");
    ASSERT_EQ(driver->Handle(R"({"op":"step","seconds":1})").value("ok", false), true);
    EXPECT_FALSE(NoticeShown());
    EXPECT_TRUE(driver->Handle(R"({"op":"state"})")["state"]["saveProblem"].is_null());
}

TEST_F(SaveNoticeTest, AHealthyStoreShowsNothing) {
    std::filesystem::remove(folder / "settings.db");
    Start();
    ASSERT_EQ(driver->Handle(R"({"op":"step","seconds":1})").value("ok", false), true);
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(driver->Handle(R"({"op":"pause"})").value("ok", false), true);
}

}  // namespace
}  // namespace stratum
