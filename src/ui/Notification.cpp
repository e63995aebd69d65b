/*
 * Pushes one text and one icon name into the widgets this component refers to, skipping references
 * that are empty.
 */
#include "ui/Notification.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Korvel::UI {

void Notification::SetContent(const std::string& text, const std::string& icon) {
    if (engine::Text* view = textView.Get()) view->text = text;
    for (const engine::Ref<engine::Image>& ref : iconsViews) {
        engine::Image* image = ref.Get();
        if (!image) continue;
        image->gameObject().SetActive(!icon.empty());
        image->sprite = icon;
    }
}

// Reads the widget itself, so a change made to it outside SetContent shows here too.
std::string Notification::Text() const {
    const engine::Text* view = textView.Get();
    return view ? view->text.Get() : std::string();
}

}  // namespace Korvel::UI
