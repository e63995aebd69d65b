// Links a scrollbar to a carousel: the bar follows the centre element, and
// moving the bar while it is held (with the row at rest) jumps the row.
// One mapping serves both ways: item i is the value i / (count - 1), a value
// v is the item round(v x (count - 1)); with a single item the bar stands at 0.
// Lives on the scrollbar's object.
// Not placed in the shipped screens (the gallery shows its carousel alone):
// kept so a designer can give a carousel a scrollbar.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Scrollbar;
}

namespace Korvel::UI {

class HorizontalScroll;

class FastScroll : public engine::Component {
public:
    engine::Ref<HorizontalScroll> scroll;
    bool isDrag = false;  // the pointer is down on the bar

    void Start() override;

    // The bar value that shows item `index` of `count`.
    static float ValueOf(int index, int count);
    // The item a bar value selects, of `count`.
    static int IndexOf(float value, int count);

    void ChangeHorizontalScroll(int index);
    void ChangeViewScroll(float value);

private:
    engine::Ref<engine::Scrollbar> scrollbar;
};

}  // namespace Korvel::UI
