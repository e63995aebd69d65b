// A small UI scene for the manager's tests: the manager's object with its
// root opacity group and default fades, a main screen, a second screen, three
// windows, the window background, the screen backdrop and a notification
// with two icon images; and a counting subscriber on every broadcast list.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Notification.h"
#include "ui/UIDefaultAnimation.h"
#include "ui/UIManager.h"

namespace Korvel::UI::test {

using ElementState = UIManager::ElementState;
using EnTypeShow = ElementState::EnTypeShow;

inline std::string Name(const ElementState* state) {
    if (!state) return "none";
    switch (state->ShowType) {
        case EnTypeShow::SHOW: return "SHOW";
        case EnTypeShow::HIDE: return "HIDE";
        case EnTypeShow::CUSTOM: return "CUSTOM";
    }
    return "?";
}

// Every broadcast, in order: "money SHOW", "back none", "view".
struct CountingSubscriber {
    std::vector<std::string> calls;
    void Attach(UIManager& manager) {
        UIManager::OnChangeViewBack += [this](const ElementState* s) { calls.push_back("back " + Name(s)); };
        UIManager::OnChangeViewSettings += [this](const ElementState* s) { calls.push_back("settings " + Name(s)); };
        UIManager::OnChangeViewMoney += [this](const ElementState* s) { calls.push_back("money " + Name(s)); };
        manager.OnChangeView += [this] { calls.push_back("view"); };
    }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

class UIFixture : public ::testing::Test {
protected:
    static constexpr double Frame = 1.0 / 60.0;

    UIFixture() {
        root = &engine::GameObject::Create("UI");
        rootGroup = &root->AddComponent<engine::CanvasGroup>();
        fades = &root->AddComponent<UIDefaultAnimation>();
        manager = &root->AddComponent<UIManager>();
        auto child = [this](const char* name) {
            engine::GameObject& o = engine::GameObject::Create(name, &root->transform());
            o.SetActive(false);
            return &o;
        };
        backdrop = child("backgroundScreen");
        backdrop->AddComponent<engine::Image>();
        mainScreen = child("MainScreen");
        upgrades = child("UpgradeScreen");
        windowBackground = child("backgroundWindows");
        windowA = child("WindowA");
        windowB = child("WindowB");
        windowC = child("WindowC");
        notificationObject = child("Notification");
        auto& widget = notificationObject->AddComponent<Notification>();
        widget.textView = &engine::GameObject::Create("text", &notificationObject->transform())
                               .AddComponent<engine::Text>();
        for (const char* name : {"icon0", "icon1"})
            widget.iconsViews.push_back(
                &engine::GameObject::Create(name, &notificationObject->transform()).AddComponent<engine::Image>());
        manager->mainScreen = mainScreen;
        manager->backgroundScreen = backdrop;
        manager->backgroundWindows = windowBackground;
        manager->notification = &widget;
        subscriber.Attach(*manager);
    }

    // Frames of real time; game time follows the time scale.
    void Run(double seconds) {
        const long frames = std::lround(seconds / Frame);
        for (long i = 0; i < frames; ++i) world.Step(Frame);
    }
    // Long enough for every fade to end.
    void Settle() { Run(0.5); }

    static float Opacity(const engine::GameObject* o) {
        const auto* group = o->GetComponent<engine::CanvasGroup>();
        return group ? group->alpha.Get() : 1.0f;
    }
    // What a player sees: active and fully opaque.
    static bool Shown(const engine::GameObject* o) { return o->ActiveInHierarchy() && Opacity(o) == 1.0f; }
    static bool Hidden(const engine::GameObject* o) { return !o->ActiveInHierarchy(); }
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (const auto& entry : manager->Windows()) names.push_back(entry.obj ? entry.obj->Name() : "?");
        return names;
    }
    std::string NotificationText() const { return manager->notification->Text(); }

    // Before the World, so the World's teardown (which empties the lists) runs first.
    CountingSubscriber subscriber;
    engine::World world;
    engine::GameObject* root = nullptr;
    engine::CanvasGroup* rootGroup = nullptr;
    UIDefaultAnimation* fades = nullptr;
    UIManager* manager = nullptr;
    engine::GameObject *backdrop = nullptr, *mainScreen = nullptr, *upgrades = nullptr;
    engine::GameObject *windowBackground = nullptr, *windowA = nullptr, *windowB = nullptr, *windowC = nullptr;
    engine::GameObject* notificationObject = nullptr;
};

}  // namespace Korvel::UI::test
