// A text that reads "Stratum 12" while the endless level is played and is
// empty in a story level; refreshed whenever a level is built.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace stratum {

class LevelGenerator;

class StratumLabel : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    // Found in the scene when not set.
    engine::Ref<LevelGenerator> levelGenerator;

    // "Stratum N", or empty for 0 (a story level).
    static std::string Text(int stratum);

    void Start() override;
    void Refresh();
};

}  // namespace stratum
