/*
 * Writes the current stratum number into a text, once at the start and again on each level update.
 */
#include "screens/StratumLabel.h"

#include <fmt/format.h>

#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "level/LevelGenerator.h"

namespace stratum {

std::string StratumLabel::Text(int stratum) {
    // 12 gives "Stratum 12"; zero and negative numbers give an empty text.
    return stratum > 0 ? fmt::format("Stratum {}", stratum) : std::string();
}

void StratumLabel::Start() {
    if (!levelGenerator) levelGenerator = engine::FindObjectOfType<LevelGenerator>();
    if (LevelGenerator* generator = levelGenerator.Get())
        generator->OnUpdateLevel.Subscribe([self = engine::Ref<StratumLabel>(this)] {
            if (StratumLabel* label = self.Get()) label->Refresh();
        });
    // Covers a level built before the subscription; without a generator the text is emptied.
    Refresh();
}

void StratumLabel::Refresh() {
    const LevelGenerator* generator = levelGenerator.Get();
    if (engine::Text* t = text.Get()) t->text = Text(generator ? generator->Stratum() : 0);
}

}  // namespace stratum
