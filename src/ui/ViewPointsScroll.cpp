/*
 * Keeps a row of child dots in step with a carousel. Start subscribes to the row's two events,
 * then applies the present count and centre index itself, as neither event reports what came
 * before. The count goes first, because the lit state is set on dots that already exist.
 */
#include "ui/ViewPointsScroll.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "ui/HorizontalScroll.h"

namespace Korvel::UI {

void ViewPointsScroll::Start() {
    HorizontalScroll* row = scroll.Get();
    if (!row) return;
    const engine::Ref<ViewPointsScroll> self(this);
    row->OnChangeCenterElement += [self](int index) {
        if (ViewPointsScroll* own = self.Get()) own->ChangeHorizontalScroll(index);
    };
    row->OnChangeCountElements += [self](int number) {
        if (ViewPointsScroll* own = self.Get()) own->SpawnPoints(number);
    };
    SpawnPoints(row->CountElements());
    ChangeHorizontalScroll(row->IndexCenterElement());
}

void ViewPointsScroll::SpawnPoints(int number) {
    // At once, last first, so the new dots are the only children.
    const std::vector<engine::Transform*> old = transform().Children();
    for (auto it = old.rbegin(); it != old.rend(); ++it) engine::DestroyImmediate((*it)->gameObject());
    if (!pointViewPrefab) return;
    for (int i = 0; i < number; ++i) {
        engine::GameObject& dot = pointViewPrefab(transform());
        const glm::vec3 p = dot.transform().LocalPosition();
        // Three dots at 48 apart stand at -48, 0 and 48; two stand at -24 and 24.
        dot.transform().SetLocalPosition(
            {(static_cast<float>(i) - static_cast<float>(number - 1) * 0.5f) * spacing, p.y, p.z});
    }
}

void ViewPointsScroll::ChangeHorizontalScroll(int index) {
    const std::vector<engine::Transform*>& dots = transform().Children();
    for (size_t i = 0; i < dots.size(); ++i) {
        const std::vector<engine::Transform*>& parts = dots[i]->Children();
        // An index outside the row leaves the dots unlit.
        if (!parts.empty()) parts.front()->gameObject().SetActive(static_cast<int>(i) == index);
    }
}

}  // namespace Korvel::UI
