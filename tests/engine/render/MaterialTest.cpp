// Named colour properties of a material.
#include <gtest/gtest.h>

#include "engine/render/Material.h"

namespace engine {
namespace {

TEST(MaterialTest, NamedColours) {
    Material material;
    EXPECT_FALSE(material.HasColor("_UpColor"));
    EXPECT_EQ(material.GetColor("_UpColor"), (Color{0, 0, 0, 0}));
    material.SetColor("_UpColor", {0.1f, 0.2f, 0.3f, 1.0f});
    material.SetColor("_Emission", {1, 1, 1, 1});
    material.SetColor("_UpColor", {0.4f, 0.5f, 0.6f, 1.0f});
    EXPECT_TRUE(material.HasColor("_UpColor"));
    EXPECT_EQ(material.GetColor("_UpColor"), (Color{0.4f, 0.5f, 0.6f, 1.0f}));
    EXPECT_EQ(material.GetColor("_Emission"), (Color{1, 1, 1, 1}));
    EXPECT_EQ(material.color, (Color{1, 1, 1, 1}));  // the main colour is its own
}

}  // namespace
}  // namespace engine
