#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Headless runs see the reference resolution, so layout matches the design.
// Class-wide, so it goes back to that with each new World: a test that sizes
// the window does not leak into the next.
glm::vec2& ScreenSizeState() {
    static glm::vec2 size = Canvas::referenceResolutionDefault;
    static const bool resetWithWorld =
        (World::OnReset().Subscribe([] { Canvas::SetScreenSize(Canvas::referenceResolutionDefault); }), true);
    (void)resetWithWorld;
    return size;
}

// Every awakened canvas not yet destroyed, in the order they woke; emptied
// with each new World.
std::vector<Canvas*>& Awakened() {
    static std::vector<Canvas*> canvases;
    static const bool resetWithWorld = (World::OnReset().Subscribe([] { canvases.clear(); }), true);
    (void)resetWithWorld;
    return canvases;
}

bool HasCanvasAbove(const Canvas& canvas) {
    // A disabled canvas above does not count, so the inner one then acts as a root.
    for (const Transform* t = canvas.transform().Parent(); t; t = t->Parent())
        if (const auto* c = t->gameObject().GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return true;
    return false;
}

}  // namespace

void Canvas::SetScreenSize(glm::vec2 pixels) {
    // The platform sets it every frame: only a new size advances the epoch.
    if (pixels.x <= 0 || pixels.y <= 0 || pixels == ScreenSizeState()) return;
    ScreenSizeState() = pixels;
    LayoutEpoch::Advance();
}

void Canvas::SetReferenceResolution(glm::vec2 resolution) {
    if (resolution == referenceResolution_) return;
    referenceResolution_ = resolution;
    LayoutEpoch::Advance();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    if (match == matchWidthOrHeight_) return;
    matchWidthOrHeight_ = match;
    LayoutEpoch::Advance();
}

glm::vec2 Canvas::ScreenSize() { return ScreenSizeState(); }

void Canvas::Awake() { Awakened().push_back(this); }

void Canvas::OnDestroy() { std::erase(Awakened(), this); }

std::vector<Canvas*> Canvas::RootCanvases(const World& world) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : Awakened()) {
        const GameObject& o = c->gameObject();
        // As FindObjectsOfType sees them: a scene still being built has none.
        if (&o.world() != &world || !c->IsAlive() || !o.IsAlive() || (o.scene() && o.scene()->IsBuilding())) continue;
        if (c->IsActiveAndEnabled() && !HasCanvasAbove(*c)) canvases.push_back(c);
    }
    // Ties in creation order of the objects, then of the components.
    std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        const uint64_t oa = a->gameObject().InstanceId(), ob = b->gameObject().InstanceId();
        return oa != ob ? oa < ob : a->InstanceId() < b->InstanceId();
    });
    return canvases;
}

float Canvas::ScaleFactor() const {
    const glm::vec2 screenSize = ScreenSize();
    const float w = std::log2(screenSize.x / referenceResolution_.x);
    const float h = std::log2(screenSize.y / referenceResolution_.y);
    return std::exp2(w + (h - w) * matchWidthOrHeight_);
}

glm::vec2 Canvas::CanvasSize() const { return ScreenSize() / ScaleFactor(); }

// The flip is done in pixels, before scaling; CanvasToScreen undoes the two steps in reverse
// order.
glm::vec2 Canvas::ScreenToCanvas(glm::vec2 pixel) const {
    return glm::vec2(pixel.x, ScreenSize().y - pixel.y) / ScaleFactor();
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 point) const {
    const glm::vec2 p = point * ScaleFactor();
    return {p.x, ScreenSize().y - p.y};
}

}  // namespace engine
