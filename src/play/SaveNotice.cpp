// The "not being saved" notice and its polling of the store's status.
#include "play/SaveNotice.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/ScreenWidgets.h"

namespace stratum {

// Builds a stretched root carrying the component and, under it, a red pill with the text. The pill
// is handed to the component through pill_, which LateUpdate and Shown both work on.
SaveNotice& SaveNotice::Create(engine::GameObject& uiRoot) {
    engine::GameObject& object = engine::GameObject::Create("SaveNotice", &uiRoot.transform());
    object.AddComponent<engine::RectTransform>().Stretch();
    SaveNotice& notice = object.AddComponent<SaveNotice>();

    engine::GameObject& pill = engine::GameObject::Create("pill", &object.transform());
    auto& rt = pill.AddComponent<engine::RectTransform>();
    // Anchor and pivot both sit at the top centre, so the offset of -300 puts the pill's upper
    // edge 300 units below the parent's top.
    rt.SetAnchors({0.5f, 1.0f});
    rt.SetPivot({0.5f, 1.0f});
    rt.SetSizeDelta({760.0f, 84.0f});
    rt.SetAnchoredPosition({0.0f, -300.0f});
    ScreenWidgets::AddImage(pill, "pill", {0.55f, 0.10f, 0.10f, 0.92f}, true).raycastTarget = false;

    engine::GameObject& label = engine::GameObject::Create("text", &pill.transform());
    label.AddComponent<engine::RectTransform>().Stretch();
    ScreenWidgets::AddText(label, Message, 42.0f, ScreenWidgets::White);

    notice.pill_ = &pill;
    // Starts hidden. sinceCheck_ begins at CheckSeconds, so the first LateUpdate already asks the
    // store instead of waiting half a second.
    pill.SetActive(false);
    return notice;
}

void SaveNotice::LateUpdate() {
    sinceCheck_ += engine::Time::unscaledDeltaTime();
    if (sinceCheck_ < CheckSeconds) return;
    // Back to zero, not down by CheckSeconds: after a 2 s frame there is one check, not four in a
    // row.
    sinceCheck_ = 0.0f;
    engine::GameObject* pill = pill_.Get();
    if (!pill) return;
    const bool failing = engine::World::Current().store().SaveProblem().has_value();
    if (pill->ActiveSelf() != failing) pill->SetActive(failing);
}

// Also false once the pill object is gone.
bool SaveNotice::Shown() const {
    const engine::GameObject* pill = pill_.Get();
    return pill && pill->ActiveSelf();
}

}  // namespace stratum
