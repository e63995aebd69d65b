/*
 * Keeps a scrollbar and a carousel in step without letting them chase each other. Start subscribes
 * to both: a new centre element moves the bar through ChangeHorizontalScroll, and bar events move
 * the row through ChangeViewScroll. isDrag decides which side leads, so each handler returns early
 * while the other has control.
 */
#include "ui/FastScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Scrollbar.h"
#include "ui/HorizontalScroll.h"

namespace Korvel::UI {

float FastScroll::ValueOf(int index, int count) {
    if (count <= 1) return 0.0f;
    return static_cast<float>(index) / static_cast<float>(count - 1);
}

int FastScroll::IndexOf(float value, int count) {
    if (count <= 1) return 0;
    // With 5 items, 0.6 gives 2.4 and so item 2. The clamp catches values outside 0..1.
    const int index = static_cast<int>(std::nearbyint(value * static_cast<float>(count - 1)));
    return std::clamp(index, 0, count - 1);
}

void FastScroll::Start() {
    scrollbar = gameObject().GetComponent<engine::Scrollbar>();
    // The handlers hold this reference instead of a raw pointer and do nothing once it no longer
    // resolves.
    const engine::Ref<FastScroll> self(this);
    if (HorizontalScroll* row = scroll.Get())
        row->OnChangeCenterElement += [self](int index) {
            if (FastScroll* own = self.Get()) own->ChangeHorizontalScroll(index);
        };
    engine::Scrollbar* bar = scrollbar.Get();
    if (!bar) return;
    bar->onValueChanged += [self](float value) {
        if (FastScroll* own = self.Get()) own->ChangeViewScroll(value);
    };
    bar->onPointerDown += [self] {
        FastScroll* own = self.Get();
        if (!own) return;
        // Brings the row to rest, as ChangeViewScroll refuses to act while DragInput is not zero.
        if (HorizontalScroll* row = own->scroll.Get()) row->DragInput = 0.0f;
        own->isDrag = true;
    };
    bar->onPointerUp += [self] {
        FastScroll* own = self.Get();
        if (!own) return;
        // Must come before isDrag is cleared, or ChangeViewScroll would ignore the final value.
        if (engine::Scrollbar* held = own->scrollbar.Get()) own->ChangeViewScroll(held->Value());
        own->isDrag = false;
    };
    if (HorizontalScroll* row = scroll.Get()) ChangeHorizontalScroll(row->IndexCenterElement());
}

void FastScroll::ChangeHorizontalScroll(int index) {
    if (isDrag) return;
    HorizontalScroll* row = scroll.Get();
    engine::Scrollbar* bar = scrollbar.Get();
    if (!row || !bar) return;
    // Without the callback: echoing the row must not move it.
    bar->SetValueWithoutNotify(ValueOf(index, row->CountElements()));
}

void FastScroll::ChangeViewScroll(float value) {
    HorizontalScroll* row = scroll.Get();
    if (!row || row->DragInput != 0.0f || !isDrag) return;
    row->SetStartIndexElement(IndexOf(value, row->CountElements()));
}

}  // namespace Korvel::UI
