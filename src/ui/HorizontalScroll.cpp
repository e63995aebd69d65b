#include "ui/HorizontalScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"

namespace Korvel::UI {
namespace {

// Nearest integer, halves to the even neighbour.
float RoundHalfEven(float value) { return std::nearbyint(value); }

}  // namespace

void HorizontalScroll::SetCountElements(int value) {
    countElements = value;
    OnChangeCountElements.Invoke(value);
}

void HorizontalScroll::SetIndexCenterElement(int value) {
    indexCenterElement = value;
    OnChangeCenterElement.Invoke(value);
}

float HorizontalScroll::X(size_t k) const {
    const engine::GameObject* element = CreatedElements[k].Get();
    return element ? element->transform().LocalPosition().x : offset.x;
}

void HorizontalScroll::PlaceX(engine::GameObject& element, float x) const {
    const glm::vec3 p = element.transform().LocalPosition();
    element.transform().SetLocalPosition({x, offset.y, p.z});
}

void HorizontalScroll::ClearElements() {
    for (const auto& ref : CreatedElements)
        if (engine::GameObject* element = ref.Get()) engine::Destroy(*element);
    CreatedElements.clear();
    indexesElements.clear();
}

void HorizontalScroll::SetStartIndexElement(int index) {
    const int n = static_cast<int>(CreatedElements.size());
    if (n == 0 || countElements <= 0) return;
    index = std::clamp(index, 0, countElements - 1);
    // The first label of the window: up to two items left of the centre, and
    // never past either end of the list (a full row keeps its labels).
    const int first = std::clamp(index - std::min(2, n - 1), 0, std::max(0, countElements - n));
    for (int k = 0; k < n; ++k) {
        indexesElements[static_cast<size_t>(k)] = first + k;
        if (engine::GameObject* element = CreatedElements[static_cast<size_t>(k)].Get())
            PlaceX(*element, offset.x + spaceDistance * static_cast<float>(first + k - index));
    }
    ApplyScales();
    SetIndexCenterElement(index);
}

void HorizontalScroll::MoveToLeftEnd() {
    if (indexesElements.front() == 0) return;
    engine::Ref<engine::GameObject> last = CreatedElements.back();
    if (engine::GameObject* element = last.Get()) PlaceX(*element, X(0) - spaceDistance);
    CreatedElements.pop_back();
    CreatedElements.insert(CreatedElements.begin(), last);
    indexesElements.insert(indexesElements.begin(), indexesElements.front() - 1);
    indexesElements.pop_back();
}

void HorizontalScroll::MoveToRightEnd() {
    if (indexesElements.back() + 1 == countElements) return;
    engine::Ref<engine::GameObject> first = CreatedElements.front();
    if (engine::GameObject* element = first.Get()) PlaceX(*element, X(CreatedElements.size() - 1) + spaceDistance);
    CreatedElements.erase(CreatedElements.begin());
    CreatedElements.push_back(first);
    indexesElements.push_back(indexesElements.back() + 1);
    indexesElements.erase(indexesElements.begin());
}

void HorizontalScroll::ApplyScales() {
    const float threshold = tresholdValueChangeScale > 0.0f ? tresholdValueChangeScale : 1.0f;
    for (size_t k = 0; k < CreatedElements.size(); ++k) {
        engine::GameObject* element = CreatedElements[k].Get();
        if (!element) continue;
        const float s = maxScale - std::min(std::abs(offset.x - X(k)) / threshold, 1.0f) * (maxScale - minScale);
        element->transform().SetLocalScale({s, s, s});
    }
}

void HorizontalScroll::Update() {
    const size_t n = CreatedElements.size();
    if (n == 0) return;
    // 1. Keep the window of elements around the centre.
    if (X(0) > offset.x - 1.1f * spaceDistance) MoveToLeftEnd();
    if (X(n - 1) < offset.x + 1.1f * spaceDistance) MoveToRightEnd();
    // 2. Scale by the distance from the centre slot.
    ApplyScales();
    // 3. Move, and keep the first element from passing right of the centre
    // and the last from passing left of it.
    const float nf = static_cast<float>(n);
    for (size_t k = 0; k < n; ++k) {
        engine::GameObject* element = CreatedElements[k].Get();
        if (!element) continue;
        const float kf = static_cast<float>(k);
        float x = X(k) + DragInput;
        const float highest = offset.x + spaceDistance * kf;
        const float lowest = offset.x + spaceDistance * (kf + 1.0f - nf);
        x = std::max(std::min(x, highest), lowest);
        PlaceX(*element, x);
    }
    // 4. Inertia.
    if (DragInput != 0.0f) DragInput -= DragInput * std::clamp(inertia, 0.0f, 1.0f);
    // 5. A dying swipe stops; a stopped row glides to the nearest slot.
    if (std::abs(DragInput) < minInput) DragInput = 0.0f;
    if (DragInput == 0.0f && spaceDistance != 0.0f) {
        const float s = RoundHalfEven((X(0) - offset.x) / spaceDistance);
        if (X(0) != offset.x + s * spaceDistance) {
            const float fraction = std::clamp(5.0f * engine::Time::unscaledDeltaTime(), 0.0f, 1.0f);
            for (size_t k = 0; k < n; ++k) {
                engine::GameObject* element = CreatedElements[k].Get();
                if (!element) continue;
                const float target = offset.x + spaceDistance * (s + static_cast<float>(k));
                PlaceX(*element, X(k) + (target - X(k)) * fraction);
            }
        }
    }
    // 6. The centre element: nearest the slot, the first on ties.
    size_t nearest = 0;
    for (size_t k = 1; k < n; ++k)
        if (std::abs(X(k) - offset.x) < std::abs(X(nearest) - offset.x)) nearest = k;
    if (indexesElements[nearest] != indexCenterElement) SetIndexCenterElement(indexesElements[nearest]);
}

void HorizontalScroll::OnDrag(const engine::PointerEventData& data) {
    // The movement in window pixels over the screen's width in pixels.
    const float width = engine::Canvas::ScreenSize().x;
    float scale = 1.0f;
    for (const engine::Transform* t = &transform(); t; t = t->Parent())
        if (const auto* canvas = t->gameObject().GetComponent<engine::Canvas>()) scale = canvas->ScaleFactor();
    if (width > 0.0f) DragInput = swipeSpeed * data.delta.x * scale / width;
}

}  // namespace Korvel::UI
