/*
 * Builds UI objects in layers: a rectangle is created under a parent, an image or text is added to
 * it, and the composite widgets combine these steps. The helpers keep no state and return a
 * reference to what they made, for the caller to adjust or wire up. Panel and RoundButton read the
 * size of the object they are given once, so it must be set before they are called.
 */
#include "ui/ScreenWidgets.h"

#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace stratum {

using glm::vec2;

engine::GameObject& ScreenWidgets::Rect(std::string name, engine::GameObject& parent, vec2 anchor, vec2 pivot,
                                        vec2 size, vec2 offset) {
    engine::GameObject& o = engine::GameObject::Create(std::move(name), &parent.transform());
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetAnchors(anchor);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(offset);
    return o;
}

engine::GameObject& ScreenWidgets::Centred(std::string name, engine::GameObject& parent, vec2 anchor, vec2 size,
                                           vec2 offset) {
    return Rect(std::move(name), parent, anchor, {0.5f, 0.5f}, size, offset);
}

engine::GameObject& ScreenWidgets::Stretched(std::string name, engine::GameObject& parent) {
    engine::GameObject& o = engine::GameObject::Create(std::move(name), &parent.transform());
    o.AddComponent<engine::RectTransform>().Stretch();
    return o;
}

engine::Image& ScreenWidgets::AddImage(engine::GameObject& object, const char* sprite, engine::Color color,
                                       bool sliced) {
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.color = color;
    if (sliced) image.type = engine::ImageType::Sliced;
    return image;
}

engine::Text& ScreenWidgets::AddText(engine::GameObject& object, std::string text, float size, engine::Color color,
                                     bool bold, engine::TextAlign align) {
    auto& t = object.AddComponent<engine::Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.color = color;
    t.bold = bold;
    t.alignment = align;
    return t;
}

engine::Image& ScreenWidgets::Panel(engine::GameObject& object, engine::Color color, const char* sprite) {
    const auto* rt = object.GetComponent<engine::RectTransform>();
    // SizeDelta is the full size only for an object anchored at a point, as Rect makes; 100 x 100
    // stands in when there is no RectTransform.
    const vec2 size = rt ? rt->SizeDelta() : vec2(100.0f);
    // The shadow is 18 units larger on each side and 10 lower, so it shows 28 units below the face
    // but only 8 above. It keeps this size if the panel is resized later, while the stretched face
    // follows.
    engine::GameObject& shadow = Centred("shadow", object, {0.5f, 0.5f}, size + vec2(36, 36), {0, -10});
    AddImage(shadow, "shadow", {0, 0, 0, 0.35f}, true).raycastTarget = false;
    engine::GameObject& face = Stretched("face", object);
    return AddImage(face, sprite, color, true);
}

engine::Button& ScreenWidgets::RoundButton(engine::GameObject& object, const char* icon, engine::Color face) {
    // The face is on the button's own object, so pressing darkens it.
    AddImage(object, "disc", face);
    const auto* rt = object.GetComponent<engine::RectTransform>();
    const vec2 size = rt ? rt->SizeDelta() : vec2(150.0f);
    // On a 150 unit button the icon box is 84 units, centred 7.5 above the middle.
    auto& iconImage = AddImage(Centred("icon", object, {0.5f, 0.55f}, size * 0.56f), icon, White);
    // Presses pass through the icon to the disc behind it.
    iconImage.raycastTarget = false;
    iconImage.preserveAspect = true;
    return object.AddComponent<engine::Button>();
}

engine::Button& ScreenWidgets::LabelButton(engine::GameObject& object, const char* label, engine::Color color,
                                           float fontSize) {
    AddImage(object, "keyWhite", color, true);
    auto& text = AddText(Centred("label", object, {0.5f, 0.5f}, {0, 0}, {0, 6}), label, fontSize, White);
    text.outline = true;
    // Short of the key's rounded ends, so a label grown with the text size
    // still has room at both.
    text.gameObject().GetComponent<engine::RectTransform>()->Stretch({0, 0}, {0, 0});
    // On a stretched rectangle this is relative to the parent: at font size 56 the label is 44.8
    // units narrower than the key, 22.4 at each end. It comes after Stretch, which sets the
    // extents itself.
    text.gameObject().GetComponent<engine::RectTransform>()->SetSizeDelta({-0.8f * fontSize, 0.0f});
    text.gameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 6});
    return object.AddComponent<engine::Button>();
}

}  // namespace stratum
