/*
 * Looks for a controller when a rumble is requested, keeps its handle while it stays attached, and
 * drives both motors at one level.
 */
#include "engine/audio/SdlRumble.h"

#include <algorithm>

#include <SDL.h>

#include "engine/log/Log.h"

namespace engine {

SdlRumble::SdlRumble() {
    ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!ready_) Log::Info("vibrate", "no game controller support ({})", SDL_GetError());
}

SdlRumble::~SdlRumble() {
    // The handle is closed while its subsystem is still up; only a successful init is balanced by
    // a quit.
    if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void* SdlRumble::Controller() {
    if (!ready_) return nullptr;
    auto* open = static_cast<SDL_GameController*>(controller_);
    if (open && SDL_GameControllerGetAttached(open)) return open;
    // An unplugged controller's handle is released before the search, which takes the first one
    // that opens.
    if (open) SDL_GameControllerClose(open);
    controller_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* found = SDL_GameControllerOpen(i)) {
            controller_ = found;
            break;
        }
    }
    return controller_;
}

bool SdlRumble::Play(float strength, uint32_t milliseconds) {
    auto* controller = static_cast<SDL_GameController*>(Controller());
    if (!controller) return false;
    // Clamping first keeps the product within 16 bits; 0.5 becomes 32767.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    return SDL_GameControllerRumble(controller, level, level, milliseconds) == 0;
}

void SdlRumble::Stop() {
    // Uses the stored handle directly, so stopping never opens a controller.
    if (auto* controller = static_cast<SDL_GameController*>(controller_))
        SDL_GameControllerRumble(controller, 0, 0, 0);
}

}  // namespace engine
