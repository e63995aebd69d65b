#include "screens/CompleteLevelScreen.h"

#include "core/AudioManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "level/LevelGenerator.h"
#include "ui/UIManager.h"

namespace stratum {

void CompleteLevelScreen::Start() {
    const engine::Ref<CompleteLevelScreen> self = this;
    if (engine::Button* button = buttonNextLevel.Get()) button->onClick += [self] {
        if (CompleteLevelScreen* screen = self.Get()) screen->ButtonNextLevel();
    };
}

void CompleteLevelScreen::ButtonNextLevel() {
    Korvel::Audio::AudioManager::PlayDefault(Korvel::Audio::AudioManager::TAP_BUTTON);
    if (!levelGenerator) levelGenerator = engine::FindObjectOfType<LevelGenerator>();
    // Only out of a dug-out level: a second press that slips in before the
    // screen has gone would otherwise skip the level just built.
    LevelGenerator* generator = levelGenerator.Get();
    if (generator && generator->CurrentLevel() && generator->CountSpawnedBlocks() == 0) generator->NextLevel();
    Korvel::UI::UIManager::BackToMainScreen();
}

}  // namespace stratum
