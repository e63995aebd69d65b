// The notification widget: one text and any number of icon images that all
// show the same icon.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Korvel::UI {

class Notification : public engine::Component {
public:
    engine::Ref<engine::Text> textView;
    std::vector<engine::Ref<engine::Image>> iconsViews;

    // Sets the text; each icon image is shown with `icon` (an atlas sprite),
    // or hidden when `icon` is empty.
    void SetContent(const std::string& text, const std::string& icon);
    // What the text shows now; empty without a text widget.
    std::string Text() const;
};

}  // namespace Korvel::UI
