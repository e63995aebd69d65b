#include "ui/UIDefaultAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace Korvel::UI {

using AnimationProcess = UIDefaultAnimation::AnimationProcess;

AnimationProcess::AnimationProcess(engine::CanvasGroup* mainGroup, engine::CanvasGroup& localGroup, float startValue,
                                   float finishValue, float time, UIManager::Action func)
    : mainGroup(mainGroup),
      localGroup(&localGroup),
      startValue(startValue),
      finishValue(finishValue),
      time(time),
      func(std::move(func)) {
    // The start applies at once.
    if (mainGroup) mainGroup->interactable = false;
    localGroup.alpha = startValue;
    if (finishValue > startValue) localGroup.gameObject().SetActive(true);
}

bool AnimationProcess::IsComplete() const {
    const engine::CanvasGroup* group = localGroup.Get();
    return !group || group->alpha == finishValue;
}

void AnimationProcess::Play() {
    engine::CanvasGroup* group = localGroup.Get();
    if (!group) return;
    const float progress = std::clamp(interpolateValue, 0.0f, 1.0f);
    // At full progress the end value itself, so a fade that turned round from
    // a part-way opacity still ends exactly there.
    group->alpha = progress >= 1.0f ? finishValue : startValue + progress * (finishValue - startValue);
    interpolateValue += time > 0.0f ? engine::Time::unscaledDeltaTime() / time : 1.0f;
    if (!IsComplete()) return;
    if (finishValue == 0.0f) group->gameObject().SetActive(false);
    if (engine::CanvasGroup* root = mainGroup.Get()) root->interactable = true;
    // Once: the process is removed at the end of this pass.
    if (UIManager::Action action = std::exchange(func, nullptr)) action();
}

void UIDefaultAnimation::Awake() { mainCanvasGroup = gameObject().GetComponent<engine::CanvasGroup>(); }

void UIDefaultAnimation::Update() {
    // The count is read again after each process: one added by a completion
    // action during this pass plays in this frame too.
    for (size_t i = 0; i < animationProcesses.size(); ++i) {
        const std::shared_ptr<AnimationProcess> process = animationProcesses[i];
        if (!process->replaced) process->Play();
    }
    for (size_t i = animationProcesses.size(); i-- > 0;)
        if (animationProcesses[i]->replaced || animationProcesses[i]->IsComplete())
            animationProcesses.erase(animationProcesses.begin() + static_cast<std::ptrdiff_t>(i));
}

AnimationProcess* UIDefaultAnimation::Running(const engine::CanvasGroup& group) const {
    for (const auto& process : animationProcesses)
        if (!process->replaced && process->localGroup == &group && !process->IsComplete()) return process.get();
    return nullptr;
}

const AnimationProcess* UIDefaultAnimation::RunningProcess(const engine::GameObject& object) const {
    const auto* group = object.GetComponent<engine::CanvasGroup>();
    return group ? Running(*group) : nullptr;
}

void UIDefaultAnimation::Begin(engine::CanvasGroup& group, float from, float to, float time,
                               UIManager::Action func) {
    animationProcesses.push_back(
        std::make_shared<AnimationProcess>(mainCanvasGroup.Get(), group, from, to, time, std::move(func)));
}

void UIDefaultAnimation::AddProcess(engine::GameObject& object, bool state, UIManager::EnTypeUI kind,
                                    UIManager::Action func) {
    auto* group = object.GetComponent<engine::CanvasGroup>();
    if (!group) group = &object.AddComponent<engine::CanvasGroup>();
    const UIManager* manager = gameObject().GetComponent<UIManager>();
    const float time = manager ? manager->TimeFor(kind) : 0.2f;
    const float finish = state ? 1.0f : 0.0f;
    if (AnimationProcess* running = Running(*group)) {
        // The latest request wins: the fade turns round (or goes on) from the
        // opacity it has reached, at the speed of a whole fade.
        running->replaced = true;
        const float from = group->alpha;
        Begin(*group, from, finish, time * std::abs(finish - from), std::move(func));
        return;
    }
    Begin(*group, 1.0f - finish, finish, time, std::move(func));
}

void UIDefaultAnimation::AddProcessOfNecessity(engine::GameObject& object, bool state, UIManager::EnTypeUI kind) {
    auto* group = object.GetComponent<engine::CanvasGroup>();
    if (!group) {
        group = &object.AddComponent<engine::CanvasGroup>();
        group->alpha = 0.0f;
    }
    if (const AnimationProcess* running = Running(*group)) {
        // Fading the other way: turn it round. Already heading there: let it run.
        if ((running->finishValue == 1.0f) != state) AddProcess(object, state, kind, {});
        return;
    }
    const bool shown = object.ActiveSelf() && group->alpha == 1.0f;
    const bool hidden = !object.ActiveSelf() || group->alpha == 0.0f;
    if (state ? !shown : !hidden) AddProcess(object, state, kind, {});
}

}  // namespace Korvel::UI
