// One category's button in the gallery: the button, the wall colour of the
// showroom while its category is shown, and its icon with the sprites for
// the unselected and the selected state.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace stratum {

struct CategoriesButton {
    engine::Ref<engine::Button> button;
    // The showroom's back wall takes this colour while the category shows.
    engine::Color background{0.24f, 0.20f, 0.30f, 1.0f};
    engine::Ref<engine::Image> iconButton;
    std::string viewButtonDefault = "outline";
    std::string viewButtonSelected = "button";
};

}  // namespace stratum
