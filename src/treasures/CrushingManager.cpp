#include "treasures/CrushingManager.h"

#include <glm/gtc/quaternion.hpp>

#include "core/AudioManager.h"
#include "core/SaveManager.h"
#include "core/VibrateManager.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/SettingsStore.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "treasures/Treasure.h"
#include "treasures/TreasureData.h"
#include "treasures/TreasureManager.h"

namespace stratum {

namespace {

constexpr const char* kTag = "treasures";

// On the overlay's layer, and throwing no shadow onto the level it left.
void SetLayerDeep(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    if (auto* renderer = object.GetComponent<engine::MeshRenderer>()) renderer->castShadows = false;
    for (engine::Transform* child : object.transform().Children()) SetLayerDeep(child->gameObject(), layer);
}

void ShowMarks(const engine::Ref<engine::GameObject>& mark, const engine::Ref<engine::GameObject>& hand) {
    using Korvel::Save::SaveManager;
    const bool isNew = SaveManager::GetKey(CrushingManager::KeyGalleryNewObject, false);
    const bool handSeen = SaveManager::GetKey(CrushingManager::KeyGalleryHand, false);
    if (engine::GameObject* m = mark.Get()) m->SetActive(isNew);
    if (engine::GameObject* h = hand.Get()) h->SetActive(isNew && !handSeen);
}

}  // namespace

void CrushingManager::Start() { ShowMarks(newObjectCheck, galleryHand); }

void CrushingManager::SetObject(engine::GameObject& treasure) {
    engine::Camera* cam = crushingCam.Get();
    if (cam) cam->SetEnabled(true);
    if (IScreenManager* windows = windowManager.Get()) {
        windows->SetAsideWindows();
        windows->BackToMainScreen();
    }
    const int layer = treasure.world().NameToLayer(CrushLayerName);
    if (layer >= 0) SetLayerDeep(treasure, layer);
    // Out of the level's treasure parent, so a level change during the
    // flight cannot take the part away with it.
    treasure.transform().SetParent(nullptr, true);

    const TreasureData* data = treasure.GetComponent<TreasureData>();
    const float distance = data ? data->finalDistance : 1.0f;
    glm::vec3 target = treasure.transform().Position();
    if (cam) target = cam->transform().Position() + cam->transform().Forward() * distance;

    ++flying;
    const engine::Ref<CrushingManager> self = this;
    const engine::Ref<engine::GameObject> object = &treasure;
    // The tweens are killed all at once at a level change: the find is
    // delivered then as well.
    auto land = [self, object] {
        if (self && object) self->GetReward(*object);
    };
    engine::Tweens::Move(treasure.transform(), target, flyTime)->SetRealTime(true).OnComplete(land).OnKill(land);
    if (spinDegrees != 0.0f) {
        const glm::quat start = treasure.transform().Rotation();
        engine::Tweens::Float(0.0f, spinDegrees, flyTime, [object, start](float degrees) {
            if (object)
                object->transform().SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * start);
        })->SetRealTime(true);
    }

    Korvel::Audio::AudioManager::Play("rockDig", Korvel::Audio::EnAudioType::SOUND, false);
    Korvel::Vibrate::VibrateManager::VibratePeek();
    if (data) {
        Korvel::Save::SaveManager::SetKey(Treasure::PartKey(data->indexCategory, data->indexPart), true);
        // On disk before this frame ends, not a write-behind second later.
        Korvel::Save::SaveManager::SaveNow();
    } else
        engine::Log::Warning(kTag, "treasure '{}' carries no TreasureData; nothing is recorded", treasure.Name());
    OnFound.Invoke(data ? data->indexCategory : -1, data ? data->indexPart : -1);
}

void CrushingManager::GetReward(engine::GameObject& treasure) {
    engine::Destroy(treasure, RemoveAfter);
    if (flying > 0) --flying;
    // Another part may still be on its way to the same camera.
    if (engine::Camera* cam = crushingCam.Get(); cam && flying == 0) cam->SetEnabled(false);
    // The windows the flight cleared away come back, their rewards unpaid
    // still, once no part is in the air.
    if (IScreenManager* windows = windowManager.Get(); windows && flying == 0) windows->RestoreWindows();
    if (const TreasureData* data = treasure.GetComponent<TreasureData>()) {
        if (TreasureManager* manager = treasureManager.Get())
            if (Treasure* category = manager->Category(data->indexCategory)) category->AddPart(data->indexPart);
    }
    if (engine::GameObject* mark = newObjectCheck.Get()) mark->SetActive(true);
    Korvel::Save::SaveManager::SetKey(KeyGalleryNewObject, true);
    ShowMarks(newObjectCheck, galleryHand);
}

}  // namespace stratum
