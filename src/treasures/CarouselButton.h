// A button standing in a carousel: a press that turns into a drag moves the
// carousel above it instead of being lost on the button (the press then
// clicks nothing), so the row can be swiped wherever the finger lands.
#pragma once

#include "engine/ui/Button.h"
#include "ui/HorizontalScroll.h"

namespace stratum {

class CarouselButton : public engine::Button {
public:
    // The carousel takes drag movements only (its inertia runs on after the release).
    void OnDrag(const engine::PointerEventData& data) override {
        for (engine::Transform* t = transform().Parent(); t; t = t->Parent())
            if (auto* carousel = t->gameObject().GetComponent<Korvel::UI::HorizontalScroll>()) {
                carousel->OnDrag(data);
                return;
            }
    }
};

}  // namespace stratum
