// The root of a UI tree: scales the reference resolution (portrait
// 1080 x 1920) to the window, matching width or height between 0 and 1.
#pragma once

#include <glm/vec2.hpp>

#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class World;

class Canvas : public Component {
public:
    static constexpr uint8_t KindBit = 8;
    using KindClass = Canvas;
    Canvas() {
        AddKindBit(KindBit);
        MarkLaysOut();
        MarkDraws();
    }

    static constexpr glm::vec2 referenceResolutionDefault{1080.0f, 1920.0f};

    glm::vec2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(glm::vec2 resolution);
    // 0 matches the width, 1 the height (blended logarithmically between).
    float MatchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float match);
    // Draw order among canvases: lower first.
    int sortingOrder = 0;

    // Set by the platform each frame (and by tests); pixels. Back to the
    // reference resolution with each new World.
    static void SetScreenSize(glm::vec2 pixels);
    static glm::vec2 ScreenSize();

    // The active canvases that are not inside another one, lowest
    // sortingOrder first (ties in creation order): the order they draw in, the
    // last on top. A canvas inside another draws and takes pointers as part
    // of it, in its place among the siblings.
    // Looks through the canvases that have woken, not through the scene.
    static std::vector<Canvas*> RootCanvases(const World& world);

    void Awake() override;
    void OnDestroy() override;

    // Canvas units per pixel is 1 / ScaleFactor().
    float ScaleFactor() const;
    glm::vec2 CanvasSize() const;
    // Window pixels (origin top-left) to canvas units (origin bottom-left).
    glm::vec2 ScreenToCanvas(glm::vec2 pixel) const;
    glm::vec2 CanvasToScreen(glm::vec2 point) const;

private:
    // Setters only: a change moves every rectangle on the canvas.
    glm::vec2 referenceResolution_ = referenceResolutionDefault;
    float matchWidthOrHeight_ = 0.5f;
};

}  // namespace engine
