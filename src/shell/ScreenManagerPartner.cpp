/*
 * Passes the level code's screen and window requests straight to UIManager's static functions,
 * keeping no state of its own; just the level-complete call adds something, a state that hides one
 * element.
 */
#include "shell/ScreenManagerPartner.h"

#include "ui/UIManager.h"

namespace stratum {

using Korvel::UI::UIManager;

void ScreenManagerPartner::BackToMainScreen() { UIManager::BackToMainScreen(); }

void ScreenManagerPartner::SetAsideWindows() { UIManager::SetAsideWindows(); }

void ScreenManagerPartner::RestoreWindows() { UIManager::RestoreWindows(); }

void ScreenManagerPartner::ShowLevelCompleteScreen(engine::GameObject& completeScreen) {
    UIManager::ShowScreen(completeScreen, std::nullopt,
                          UIManager::ElementState().SetShow(UIManager::ElementState::EnTypeShow::HIDE), std::nullopt);
}

}  // namespace stratum
