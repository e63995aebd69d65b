// A horizontal carousel: elements stand in a row `spaceDistance` apart, the
// one nearest the centre slot (`offset`) is the centre element and is drawn
// largest, a swipe moves the row with inertia, and once the swipe dies out
// the row glides (in real time) until an element sits in the centre slot.
//
// It can run as a window over a longer list: every created element carries
// the item index it shows (its label); when the row runs out on one side, the
// element at the far end moves over and is relabelled. What an element shows
// is the owner's business, through OnChangeCenterElement.
//
// Positions are anchored positions (canvas units) in the carousel's panel.
// Drags come from the event system (mouse, touch, the driver's drag): the
// panel needs a raycast target (an Image, possibly transparent).
#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace Korvel::UI {

class HorizontalScroll : public engine::Component, public engine::PointerHandler {
public:
    // Builds one element as a child of `parent`.
    using Template = std::function<engine::GameObject&(engine::Transform& parent)>;

    glm::vec2 offset{0.0f};             // the centre slot
    float spaceDistance = 700.0f;       // between neighbouring elements
    float tresholdValueChangeScale = 500.0f;  // distance at which the scale reaches minScale
    float minScale = 1.0f;
    float maxScale = 1.2f;
    float swipeSpeed = 830.0f;  // drag gain
    float minInput = 1.0f;      // a drag speed below this stops the row
    float inertia = 0.05f;      // fraction of the drag speed lost per frame

    // Position units per frame.
    float DragInput = 0.0f;

    std::vector<engine::Ref<engine::GameObject>> CreatedElements;  // left to right
    std::vector<int> indexesElements;                              // the label of each

    engine::Event<int> OnChangeCountElements;
    engine::Event<int> OnChangeCenterElement;

    int CountElements() const { return countElements; }
    void SetCountElements(int value);
    int IndexCenterElement() const { return indexCenterElement; }
    void SetIndexCenterElement(int value);

    // Replaces the row with one element per template and returns their T
    // components (null where a copy has none); centres `startIndexElement`
    // when it is above 0.
    template <typename T>
    std::vector<T*> ShowElements(const std::vector<Template>& items, int startIndexElement) {
        ClearElements();
        SetCountElements(static_cast<int>(items.size()));
        std::vector<T*> components = SpawnStartElements<T>(items);
        if (startIndexElement > 0) SetStartIndexElement(startIndexElement);
        return components;
    }

    template <typename T>
    std::vector<T*> SpawnStartElements(const std::vector<Template>& items) {
        std::vector<T*> components;
        for (size_t i = 0; i < items.size(); ++i) {
            engine::GameObject& element = items[i](transform());
            PlaceX(element, spaceDistance * static_cast<float>(i) + offset.x);
            CreatedElements.emplace_back(&element);
            indexesElements.push_back(static_cast<int>(i));
            components.push_back(element.GetComponent<T>());
        }
        ApplyScales();
        SetIndexCenterElement(0);
        return components;
    }

    // Places the row so that item `index` (clamped to the list) stands in
    // the centre slot, and relabels the elements: a window of created
    // elements over the list keeps up to two elements left of the centre.
    // The centre element is the one asked for at once, in this frame.
    void SetStartIndexElement(int index);

    void Update() override;
    void OnDrag(const engine::PointerEventData& data) override;

private:
    void ClearElements();
    void MoveToLeftEnd();
    void MoveToRightEnd();
    void ApplyScales();
    float X(size_t k) const;
    void PlaceX(engine::GameObject& element, float x) const;

    int countElements = 0;
    int indexCenterElement = 0;
};

}  // namespace Korvel::UI
