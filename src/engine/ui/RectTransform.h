// The layout rectangle of a UI object, as anchors and pivot relative to its
// parent's rectangle. Canvas units, y up, origin at the canvas's bottom-left.
// The anchored position is the object's Transform local position (x, y), so
// the ordinary position tweens move UI elements too; the Transform's local
// scale scales the rectangle about its pivot, children included (a window
// that pops in by scale takes its contents with it).
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

class RectTransform : public Component {
public:
    static constexpr uint8_t KindBit = 2;
    using KindClass = RectTransform;
    RectTransform() {
        AddKindBit(KindBit);
        MarkLaysOut();
    }

    // Anchors as fractions of the parent's rectangle (0..1 each).
    glm::vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(glm::vec2 anchor);
    glm::vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(glm::vec2 anchor);
    // Both anchors at one point.
    void SetAnchors(glm::vec2 anchor);
    // The point of this rectangle (0..1 each) that the anchored position places.
    glm::vec2 Pivot() const { return pivot_; }
    void SetPivot(glm::vec2 pivot);
    // Size beyond the anchors' span (equals the size when both anchors meet).
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 sizeDelta);

    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 p);

    // Fills the parent, with insets (left, bottom) and (right, top).
    void Stretch(glm::vec2 insetMin = glm::vec2(0.0f), glm::vec2 insetMax = glm::vec2(0.0f));
    // Anchors and pivot at one point of the parent (0..1 each), at `size`.
    void Anchor(glm::vec2 point, glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f));

    // The rectangle in canvas units, this object's and its parents' scales included.
    Rect CanvasRect() const;
    // Canvas units per unit of this rectangle's own layout: the product of
    // the local scales from here up to the canvas (text and slices use it).
    glm::vec2 CanvasScale() const;
    // The pivot point in canvas units (the element's "position").
    glm::vec2 CanvasPosition() const;
    void SetCanvasPosition(glm::vec2 p);

    // A rectangle before scaling, and the map from its space to the canvas:
    // canvas = point * scale + offset.
    struct Frame {
        Rect layout;
        glm::vec2 scale{1.0f};
        glm::vec2 offset{0.0f};
        glm::vec2 ToCanvas(glm::vec2 p) const { return p * scale + offset; }
        Rect CanvasRect() const { return {ToCanvas(layout.min), layout.size * scale}; }
    };
    // The parent's frame, or the canvas's for a root. Each rectangle keeps
    // its own frame until the LayoutEpoch moves on, so this is the kept frame
    // of the nearest rectangle above: no climb further than that.
    Frame ParentFrame() const;
    // This rectangle's frame given its parent's, computed afresh: a walk down
    // the tree (the renderer, the pointer raycast) computes each frame once.
    Frame FrameWithin(const Frame& parent) const;
    // The frame the children of `object` lay out in, given the one `object`
    // itself lies in: its own rectangle's, its canvas's, or `parent` for a
    // plain grouping object.
    static Frame ChildFrame(const GameObject& object, const Frame& parent);

private:
    const Frame& OwnFrame() const;
    Rect LayoutRect(const Rect& parent) const;  // in the parent's space, before scale

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};

    // The frame as of LayoutEpoch `frameEpoch_` (0: never computed).
    mutable Frame frame_;
    mutable uint64_t frameEpoch_ = 0;
};

}  // namespace engine
