// The game's one widget kit, for the screens, the gallery and the in-game
// panels alike: rectangles anchored in their parent, images, texts, rounded
// panels with a soft drop shadow and round icon buttons, in canvas units of
// the 1080 x 1920 portrait column.
// One accent colour per action: green buys, orange is an ad, purple costs
// crystals, blue navigates.
#pragma once

#include <glm/vec2.hpp>

#include <string>

#include "engine/math/Color.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace stratum {

class ScreenWidgets {
public:
    static constexpr engine::Color Buy{0.16f, 0.5f, 0.24f, 1.0f};
    static constexpr engine::Color Ad{0.76f, 0.32f, 0.04f, 1.0f};
    static constexpr engine::Color CrystalAccent{0.52f, 0.27f, 0.8f, 1.0f};
    static constexpr engine::Color Navigate{0.14f, 0.38f, 0.78f, 1.0f};
    static constexpr engine::Color Ink{0.23f, 0.18f, 0.16f, 1.0f};
    static constexpr engine::Color Muted{0.36f, 0.34f, 0.33f, 1.0f};
    static constexpr engine::Color White{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color Paper{1.0f, 0.98f, 0.94f, 1.0f};
    // Behind a caption that stands over the scene.
    static constexpr engine::Color Plate{0.1f, 0.08f, 0.12f, 0.62f};

    // A rectangle anchored at `anchor` of its parent, with its own `pivot`
    // placed `offset` from the anchor.
    static engine::GameObject& Rect(std::string name, engine::GameObject& parent, glm::vec2 anchor, glm::vec2 pivot,
                                    glm::vec2 size, glm::vec2 offset = {});
    // Centred on a point of the parent.
    static engine::GameObject& Centred(std::string name, engine::GameObject& parent, glm::vec2 anchor, glm::vec2 size,
                                       glm::vec2 offset = {});
    // Fills the parent.
    static engine::GameObject& Stretched(std::string name, engine::GameObject& parent);

    static engine::Image& AddImage(engine::GameObject& object, const char* sprite, engine::Color color,
                                   bool sliced = false);
    static engine::Text& AddText(engine::GameObject& object, std::string text, float size, engine::Color color,
                                 bool bold = true, engine::TextAlign align = engine::TextAlign::Center);
    // A panel with a soft drop shadow under it: the object holds the shadow
    // and the face as children, so hiding it hides both. Returns the face.
    static engine::Image& Panel(engine::GameObject& object, engine::Color color, const char* sprite = "panel");
    // A round button (face colour, baked shadow) with an icon.
    static engine::Button& RoundButton(engine::GameObject& object, const char* icon, engine::Color face = White);
    // A wide key of one accent colour with a label.
    static engine::Button& LabelButton(engine::GameObject& object, const char* label, engine::Color color,
                                       float fontSize = 56.0f);
};

}  // namespace stratum
