#include "ui/PortraitColumn.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace stratum {

PortraitColumn::Placement PortraitColumn::Place(glm::vec2 size, bool sideInLandscape, bool spanInLandscape) {
    Placement p;
    const float fit = std::min(size.x / Width, size.y / Height);
    if (fit <= 0.0f) return p;
    p.scale = fit;
    if (spanInLandscape && Landscape(size)) {
        // The whole window, at the scale of a shorter column: the edges'
        // buttons go to the window's edges, the keys to the bottom centre
        // under the pit, and the banner to a corner (AdPanel).
        p.scale = size.y / LandscapeHeight;
        p.width = size.x;
        p.height = size.y;
        return p;
    }
    const bool side = sideInLandscape && Landscape(size);
    if (!sideInLandscape && Landscape(size))
        p.scale = std::max(fit, std::min(size.y / LandscapeWindowHeight, size.x / Width));
    if (side) {
        const float clear = size.x * 0.5f - PitHalfWidth * size.y;
        p.scale = std::clamp(clear / Width, fit * MinSideScale, fit);
    }
    p.width = Width * p.scale;
    p.left = side ? 0.0f : (size.x - p.width) * 0.5f;
    const float bannerLeft = (size.x - BannerSize.x) * 0.5f;
    // A landscape screen's banner stands in its bottom-right corner, so a
    // window there keeps the whole height.
    const bool overBanner = !(Landscape(size) && !sideInLandscape) && p.left < bannerLeft + BannerSize.x &&
                            p.left + p.width > bannerLeft;
    p.bottom = overBanner ? BannerSize.y : 0.0f;
    p.height = size.y - p.bottom;
    return p;
}

void PortraitColumn::Apply() {
    auto* rt = gameObject().GetComponent<engine::RectTransform>();
    if (!rt) return;
    const engine::Canvas* canvas = nullptr;
    for (const engine::Transform* t = transform().Parent(); t && !canvas; t = t->Parent())
        canvas = t->gameObject().GetComponent<engine::Canvas>();
    const glm::vec2 size = canvas ? canvas->CanvasSize() : engine::Canvas::referenceResolutionDefault;
    const Placement p = Place(size, sideInLandscape, spanInLandscape);
    if (p.scale <= 0.0f) return;
    // Pinned at the bottom-left corner of its parent, which spans the canvas.
    rt->SetAnchors({0.0f, 0.0f});
    rt->SetPivot({0.0f, 0.0f});
    rt->SetSizeDelta({p.width / p.scale, p.height / p.scale});
    rt->SetAnchoredPosition({p.left, p.bottom});
    transform().SetLocalScale({p.scale, p.scale, 1.0f});
}

}  // namespace stratum
