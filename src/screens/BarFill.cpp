#include "screens/BarFill.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace stratum {

void BarFill::Apply() {
    auto* image = gameObject().GetComponent<engine::Image>();
    auto* rt = gameObject().GetComponent<engine::RectTransform>();
    if (!image || !rt) return;
    // The renderer would cut the sprite at the fill; the width does it here.
    image->type = engine::ImageType::Sliced;
    const float fill = std::clamp(image->fillAmount.Get(), 0.0f, 1.0f);
    const float height = rt->SizeDelta().y;
    image->SetEnabled(fill > 0.0f);
    rt->SetSizeDelta({std::max(height, fill * fullWidth), height});
}

}  // namespace stratum
