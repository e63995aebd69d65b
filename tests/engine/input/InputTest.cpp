// Keys as a frame sees them: down in the frame they are pressed, held until
// released, and "any key down" only in a frame where one went down.
#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace engine {
namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, AKeyIsDownInItsFrameAndHeldUntilReleased) {
    Input::BeginFrame();
    EXPECT_FALSE(Input::AnyKeyDown());
    Input::PushKey("P");
    EXPECT_TRUE(Input::AnyKeyDown());
    EXPECT_TRUE(Input::GetKeyDown("P"));
    EXPECT_FALSE(Input::GetKeyDown("Q"));

    Input::BeginFrame();
    EXPECT_FALSE(Input::AnyKeyDown()) << "held is not down again";
    EXPECT_FALSE(Input::GetKeyDown("P"));
    EXPECT_TRUE(Input::GetKey("P"));

    Input::KeyUp("P");
    EXPECT_FALSE(Input::GetKey("P"));
}

}  // namespace
}  // namespace engine
