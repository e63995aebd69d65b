/*
 * Registers the starting scene, whose single step builds its whole interface in code, and creates
 * the separate device object. Build paints the background to the screen edges, puts the title,
 * digger, bar and label inside a safe-area container, and finally hands the bar, the label and the
 * next scene's name to StartLoadingScreen, which takes over from there. The device object belongs
 * to the world rather than to this scene's steps, so its components serve later scenes too.
 */
#include "shell/LoadingScene.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/ScreenWidgets.h"
#include "shell/DontSleepMode.h"
#include "shell/FPSDisplay.h"
#include "shell/NotchClient.h"
#include "shell/NotchManager.h"
#include "shell/ScreenShot.h"
#include "shell/StartLoadingScreen.h"
#include "shell/SwapSprite.h"

namespace stratum {
namespace {

// The new object has no RectTransform yet; each caller adds one to place it.
engine::GameObject& Child(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, &parent.transform());
}

// No sprite is set, so the image is a plain block of colour, and it takes no touches.
engine::Image& Rectangle(engine::GameObject& o, engine::Color color) {
    auto& image = o.AddComponent<engine::Image>();
    image.color = color;
    image.raycastTarget = false;
    return image;
}

void Build(const std::string& next) {
    engine::GameObject& root = engine::GameObject::Create("LoadingUI");
    root.AddComponent<engine::Canvas>();
    root.AddComponent<engine::RectTransform>();

    // The dig site's sky over a cut through its strata, edge to edge.
    engine::GameObject& sky = Child(root, "Sky");
    sky.AddComponent<engine::RectTransform>().Stretch();
    Rectangle(sky, {0.75f, 0.9f, 0.97f, 1.0f});
    const engine::Color strata[] = {{0.49f, 0.76f, 0.29f, 1.0f}, {0.55f, 0.38f, 0.24f, 1.0f},
                                    {0.45f, 0.3f, 0.19f, 1.0f},  {0.36f, 0.24f, 0.16f, 1.0f},
                                    {0.27f, 0.19f, 0.14f, 1.0f}};
    // Each band runs from the bottom edge up to its top, and later ones cover earlier ones. The
    // tops must therefore fall: the first shows only from 0.33 to 0.36 of the height, the last
    // from 0 to 0.07. There must be one entry for each colour, as the loop counts the colours.
    const float bands[] = {0.36f, 0.33f, 0.24f, 0.15f, 0.07f};  // tops, share of the height
    for (size_t i = 0; i < std::size(strata); ++i) {
        engine::GameObject& band = Child(root, ("Stratum" + std::to_string(i)).c_str());
        auto& rect = band.AddComponent<engine::RectTransform>();
        rect.SetAnchorMin({0.0f, 0.0f});
        rect.SetAnchorMax({1.0f, bands[i]});
        // A zero size delta makes the band fill exactly the area between its anchors, whatever the
        // screen size.
        rect.SetSizeDelta({0.0f, 0.0f});
        Rectangle(band, strata[i]);
    }

    // The content keeps to the safe area.
    engine::GameObject& safe = Child(root, "SafeArea");
    safe.AddComponent<engine::RectTransform>().Stretch();
    // It moves the anchors of the RectTransform on this same object when it starts, so everything
    // under SafeArea follows. The sky and bands hang from the root and stay edge to edge.
    safe.AddComponent<Korvel::Notch::NotchClient>();

    // Title and digger as one group, so a short landscape screen scales them
    // together instead of pushing one into the other.
    engine::GameObject& emblem = Child(safe, "Emblem");
    emblem.AddComponent<engine::RectTransform>().Anchor({0.5f, 0.68f}, {1000, 560});

    engine::GameObject& title = Child(emblem, "Title");
    title.AddComponent<engine::RectTransform>().Anchor({0.5f, 1.0f}, {1000, 220});
    ScreenWidgets::AddText(title, "STRATUM", 180.0f, {0.16f, 0.3f, 0.45f, 1.0f});

    engine::GameObject& icon = Child(emblem, "Digger");
    icon.AddComponent<engine::RectTransform>().Anchor({0.5f, 0.0f}, {260, 260});
    auto& iconImage = ScreenWidgets::AddImage(icon, "pickaxe", ScreenWidgets::White);
    iconImage.preserveAspect = true;
    iconImage.raycastTarget = false;
    auto& swap = icon.AddComponent<SwapSprite>();
    swap.frame0 = "pickaxe";
    swap.frame1 = "worker";
    swap.repeatTime = 0.4f;

    engine::GameObject& frame = Child(safe, "BarFrame");
    frame.AddComponent<engine::RectTransform>().Anchor({0.5f, 0.2f}, {820, 88});
    ScreenWidgets::AddImage(frame, "pill", {0.18f, 0.12f, 0.08f, 0.85f}, true).raycastTarget = false;
    engine::GameObject& bar = Child(frame, "Bar");
    // The margin of 22 leaves a bar of 776 by 44 inside the 820 by 88 frame.
    bar.AddComponent<engine::RectTransform>().Stretch({22, 22}, {22, 22});
    auto& barImage = Rectangle(bar, {0.99f, 0.77f, 0.2f, 1.0f});
    barImage.type = engine::ImageType::FilledHorizontal;
    barImage.fillAmount = 0.0f;

    engine::GameObject& label = Child(safe, "Progress");
    label.AddComponent<engine::RectTransform>().Anchor({0.5f, 0.2f}, {820, 90}, {0, -110});
    // The first text comes from the loader's own formatter, so the wording matches from the first
    // frame.
    auto& labelText = ScreenWidgets::AddText(label, StartLoadingScreen::ProgressText(0.0f).c_str(), 64.0f,
                                             ScreenWidgets::White);
    labelText.outline = true;

    // Added last because it needs the finished label and bar.
    auto& loader = root.AddComponent<StartLoadingScreen>();
    loader.progress = &labelText;
    loader.bar = &barImage;
    loader.nextSceneName = next;
}

}  // namespace

void LoadingScene::Register(engine::World& world, const char* next) {
    // The name is copied into the callback, and again into the step, because both run after
    // Register has returned and the caller's pointer may no longer be valid.
    world.RegisterScene(Name, [next = std::string(next)](engine::SceneSteps& steps) {
        steps.Add([next] { Build(next); });
    });
}

engine::GameObject& LoadingScene::CreateDeviceObject(engine::World& world, const std::filesystem::path& screenshots) {
    engine::GameObject& device = world.CreateObject("Device");
    // NotchClient asks for this manager's instance on some systems, so the device object should
    // exist before the loading scene starts.
    device.AddComponent<Korvel::Notch::NotchManager>();
    device.AddComponent<DontSleepMode>();
    device.AddComponent<FPSDisplay>();
    device.AddComponent<ScreenShot>().folder = screenshots;
    // Without this the object would be destroyed when the game scene replaces the loading scene.
    world.DontDestroyOnLoad(device);
    return device;
}

}  // namespace stratum
