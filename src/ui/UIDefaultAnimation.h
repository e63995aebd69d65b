// The default show and hide of UI elements: an opacity fade in real time (it
// keeps its speed while the game's time scale changes or is 0). Lives on the
// manager's object, beside the root opacity group it blocks while a fade runs.
//
// A process applies its start at once (root group not interactable, the
// element's opacity set, the element activated for a show), spends its first
// frame at the start opacity and completes in the first frame whose progress
// had reached 1: a hide then deactivates the element, the root group becomes
// interactable and the completion action runs, once.
//
// One process per element: a request for an element that is still fading
// replaces the running fade, which turns round from the opacity it has
// reached (a whole fade takes the kind's time, a part of it that part). The
// replaced fade's completion action never runs: its show or hide never ended.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/core/Ref.h"
#include "ui/UIManager.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace Korvel::UI {

class UIDefaultAnimation : public engine::Component {
public:
    // One running fade of one element.
    class AnimationProcess {
    public:
        AnimationProcess(engine::CanvasGroup* mainGroup, engine::CanvasGroup& localGroup, float startValue,
                         float finishValue, float time, UIManager::Action func);

        engine::Ref<engine::CanvasGroup> mainGroup;   // blocked while the fade runs
        engine::Ref<engine::CanvasGroup> localGroup;  // the fading element's group
        float startValue = 0.0f;
        float finishValue = 1.0f;
        float time = 0.2f;  // real seconds
        UIManager::Action func;
        float interpolateValue = 0.0f;  // progress, 0..1 and beyond
        // Set when a later request for the same element took over.
        bool replaced = false;

        // The element's opacity equals finishValue (a destroyed element
        // counts as complete, so its process is dropped).
        bool IsComplete() const;
        // One frame of the fade.
        void Play();
    };

    std::vector<std::shared_ptr<AnimationProcess>> animationProcesses;  // in the order added
    engine::Ref<engine::CanvasGroup> mainCanvasGroup;

    int ExecutionOrder() const override { return -100; }
    void Awake() override;
    void Update() override;

    // Starts a fade of `object`: show (0 to 1) when `state` is true, else hide.
    void AddProcess(engine::GameObject& object, bool state, UIManager::EnTypeUI kind, UIManager::Action func);
    // Starts one only where needed: a show of an element that is not fully
    // shown, a hide of one that is not hidden; an element fading the other
    // way turns round.
    void AddProcessOfNecessity(engine::GameObject& object, bool state, UIManager::EnTypeUI kind);
    // The running process of `object`, if any.
    const AnimationProcess* RunningProcess(const engine::GameObject& object) const;

private:
    AnimationProcess* Running(const engine::CanvasGroup& group) const;
    void Begin(engine::CanvasGroup& group, float from, float to, float time, UIManager::Action func);
};

}  // namespace Korvel::UI
