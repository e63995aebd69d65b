// Base of the drawn UI widgets: a colour and whether pointers hit it.
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Drawn.h"

namespace engine {

class Graphic : public Component {
public:
    static constexpr uint8_t KindBit = 1;
    using KindClass = Graphic;
    Graphic() {
        AddKindBit(KindBit);
        MarkDraws();
    }

    Drawn<Color> color{Color{1.0f, 1.0f, 1.0f, 1.0f}};
    // The colour's opacity alone.
    void SetAlpha(float alpha) {
        Color c = color;
        c.a = alpha;
        color = c;
    }
    // A raycast target takes pointer events (and hides what lies below).
    bool raycastTarget = true;
};

}  // namespace engine
