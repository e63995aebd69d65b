// Rumble on the first connected game controller, through SDL. A controller
// plugged in later is picked up at the next request.
#pragma once

#include <memory>

#include "engine/audio/Rumble.h"

namespace engine {

class SdlRumble final : public Rumble {
public:
    SdlRumble();
    ~SdlRumble() override;

    bool Play(float strength, uint32_t milliseconds) override;
    void Stop() override;

private:
    // The open controller, or null; opens the first one found.
    void* Controller();
    void* controller_ = nullptr;
    bool ready_ = false;
};

}  // namespace engine
