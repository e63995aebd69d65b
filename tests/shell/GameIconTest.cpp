// The icon is the game's own sprites on a rounded panel, at any size.
#include "shell/GameIcon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace stratum {
namespace {

struct Pixel {
    int r, g, b, a;
};

Pixel At(const std::vector<uint8_t>& rgba, int size, int x, int y) {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(GameIconTest, APanelWithThePickaxeAndTheCoinAtEverySizeInstalled) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> icon = GameIcon::Draw(size);
        ASSERT_EQ(icon.size(), static_cast<size_t>(size) * size * 4);
        // Rounded: the corners are clear, the edges' middles are panel.
        EXPECT_EQ(At(icon, size, 0, 0).a, 0);
        EXPECT_EQ(At(icon, size, size - 1, size - 1).a, 0);
        EXPECT_GT(At(icon, size, size / 2, std::max(1, size * 6 / 100)).a, 200);
        int green = 0, gold = 0, steel = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const Pixel p = At(icon, size, x, y);
                if (p.a < 255) continue;
                if (p.g > p.r + 40 && p.g > p.b + 40) ++green;                      // the panel
                if (p.r > 200 && p.g > 150 && p.b < 100) ++gold;                    // the coin
                if (std::abs(p.r - 0x9A) < 12 && std::abs(p.b - 0xB1) < 12) ++steel;  // the pickaxe's head
            }
        const int area = size * size;
        EXPECT_GT(green, area / 4);
        EXPECT_GT(gold, area / 40);
        EXPECT_GT(steel, area / 100);
    }
}

}  // namespace
}  // namespace stratum
