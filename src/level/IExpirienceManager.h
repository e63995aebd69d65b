// What the level generator needs of the experience: start again from level 0
// when the game moves on to another level.
#pragma once

namespace stratum {

class IExpirienceManager {
public:
    virtual ~IExpirienceManager() = default;
    // Both setters save their key and update the view.
    virtual void SetLevel(int level) = 0;
    virtual void SetCurrentExpirience(int points) = 0;
};

}  // namespace stratum
