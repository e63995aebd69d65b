// What the level generator needs of the character manager: start the diggers
// of a freshly built level and remove them all with the level.
#pragma once

namespace stratum {

class ICharacterManager {
public:
    virtual ~ICharacterManager() = default;
    // The level has been built: diggers start to come.
    virtual void Init() = 0;
    // Removes every digger and stops spawning.
    virtual void DeleteAllDiggers() = 0;
};

}  // namespace stratum
