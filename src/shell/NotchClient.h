// Fits its own rectangle into the screen's safe area on its first frame
// (clear of notches). On Android API levels 26 and 27 the top is lowered by
// the manager's sizeMultiply.
#pragma once

#include <optional>
#include <string_view>

#include "engine/scene/Component.h"

namespace Korvel::Notch {

class NotchClient : public engine::Component {
public:
    void Start() override;

    // The Android API level in an operating-system description: the three
    // characters after the first "-", spaces allowed around the number;
    // none when they hold no number (as outside Android).
    static std::optional<int> ApiLevel(std::string_view description);
};

}  // namespace Korvel::Notch
