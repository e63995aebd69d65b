/*
 * Builds the playable scene as a series of steps, each creating scene objects and wiring them to
 * those made before. Register names the layers and registers the scene, whose steps come from
 * AddSteps; the steps share one SceneParts, where each builder leaves pointers for the later ones.
 * Camera, economy, screens, treasures and level generator must come in that order, because each
 * reads what its forerunners left there. Links that point the other way, such as those from the
 * lightning or the fresh start to the generator, are set by the later builder or looked up when a
 * callback runs.
 */
#include "shell/GameScene.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "audio/DeviceVibrateManager.h"
#include "audio/MixerAudioManager.h"
#include "audio/SoundBank.h"
#include "core/SaveManager.h"
#include "abilities/LightningEffect.h"
#include "abilities/LightningManager.h"
#include "diggers/CharacterManager.h"
#include "economy/BonusesManager.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "economy/ExpirienceManager.h"
#include "economy/GameTimeManager.h"
#include "economy/TapInput.h"
#include "economy/UpgradeManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/IProfitMultiplierSource.h"
#include "level/LevelGenerator.h"
#include "level/LevelPrefabs.h"
#include "level/LevelSaver.h"
#include "play/CameraRig.h"
#include "play/EnvironmentDecor.h"
#include "play/SaveNotice.h"
#include "shell/DataWatch.h"
#include "play/PlayArea.h"
#include "play/PlayFeedback.h"
#include "screens/UpBar.h"
#include "treasures/CrushingManager.h"
#include "treasures/GalleryScreen.h"
#include "treasures/InputPanel.h"
#include "treasures/TreasureManager.h"
#include "treasures/TreasurePrefabs.h"
#include "treasures/TreasureView.h"
#include "shell/ScreenManagerPartner.h"
#include "shell/UiRoot.h"
#include "screens/BackKey.h"
#include "screens/ShortcutKeys.h"
#include "screens/CompleteLevelScreen.h"
#include "screens/BombsWindow.h"
#include "screens/ClockWindow.h"
#include "screens/GiftWindow.h"
#include "screens/LevelRecord.h"
#include "screens/MainScreen.h"
#include "screens/HintHand.h"
#include "screens/RewardPrefabs.h"
#include "screens/ShopScreen.h"
#include "screens/ScreenPrefabs.h"
#include "ui/ScreenWidgets.h"
#include "screens/SettingsWindow.h"
#include "screens/StoredPreferences.h"
#include "screens/StoredShadows.h"
#include "screens/UpBar.h"
#include "screens/UpgradeWindow.h"
#include "ui/UIManager.h"
#include "shell/ServiceClients.h"
#include "economy/MoneySinks.h"
#include "screens/LongGamePrefabs.h"
#include "screens/SinksWindow.h"
#include "screens/WelcomeBackWindow.h"
#include "economy/AwayEarnings.h"
#include "economy/FreshStart.h"
#include "screens/FreshStartWindow.h"
#include "services/AdsManager.h"
#include "services/Analytics.h"
#include "services/CrashReporter.h"
#include "services/MediationAdsProvider.h"
#include "play/AdPanel.h"

namespace stratum {
namespace {

// The level generator reads the profit upgrade through its narrow interface;
// the upgrade values are class-wide, so one adapter serves every scene.
class UpgradeProfitSource final : public IProfitMultiplierSource {
public:
    float ProfitMultiplier() const override { return UpgradeManager::ProfitMultiplier(); }
};
// The generator is given this object's address, so it lives at file scope and outlasts every scene
// that uses it.
UpgradeProfitSource upgradeProfitSource;

// Everything the scene's managers are wired to, filled as they are built.
struct SceneParts {
    // These are plain pointers that own nothing, each null until the step that builds its object
    // has run. Several builders test them for null, so a pointer read too early often shows up as
    // a missing link, not as a crash.
    engine::Camera* camera = nullptr;
    CameraRig* cameraRig = nullptr;
    Korvel::Currency::Currency* money = nullptr;
    Korvel::Currency::Currency* crystal = nullptr;
    BonusesManager* bonuses = nullptr;
    ExpirienceManager* expirience = nullptr;
    TapInput* tapInput = nullptr;
    CharacterManager* characterManager = nullptr;
    UpgradeManager* upgrades = nullptr;
    engine::GameObject* sun = nullptr;
    engine::Camera* crushingCamera = nullptr;
    CrushingManager* crushing = nullptr;
    LightningManager* lightning = nullptr;
    Korvel::UI::UIManager* ui = nullptr;
    ScreenManagerPartner* screens = nullptr;
    GameTimeManager* gameTime = nullptr;
    engine::Light* light = nullptr;
    MainScreen* mainScreen = nullptr;
    engine::GameObject* completeScreen = nullptr;
    PlayFeedback* feedback = nullptr;
    AwayEarnings* away = nullptr;
    FreshStart* freshStart = nullptr;
    MoneySinks* sinks = nullptr;
};

void BuildSaveManager(const GameAssets& assets) {
    engine::GameObject& saves = engine::GameObject::Create("SaveManager");
    auto& saveManager = saves.AddComponent<Korvel::Save::SaveManager>();
    saveManager.nameProject = assets.save.nameProject;
    saveManager.isBanSave = assets.save.isBanSave;
}

// Sound and haptics: the clips are synthesised once per process.
void BuildAudio() {
    engine::GameObject::Create("AudioManager")
        .AddComponent<Korvel::Audio::MixerAudioManager>()
        .UseBank(Korvel::Audio::SoundBank::Shipped());
    engine::GameObject::Create("VibrateManager").AddComponent<Korvel::Vibrate::DeviceVibrateManager>();
}

void BuildCameraAndLight(SceneParts& parts) {
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = 48.0f;
    camera.farClipPlane = 140.0f;
    // The rig sits on the camera's own object; BuildEconomy passes it to the play area for drags,
    // and FramePit gives it the widgets to frame between.
    parts.cameraRig = &cameraObject.AddComponent<CameraRig>();
    parts.camera = &camera;
    // Found parts fly to an overlay camera riding on the game camera; the
    // showroom has a camera of its own.
    camera.cullingMask &= ~((1u << TreasurePrefabs::CrushLayer) | (1u << TreasurePrefabs::GalleryLayer));
    // Being a child of the main camera, it follows every move the rig makes with no code of its
    // own.
    engine::GameObject& crushObject = engine::GameObject::Create("Crushing Camera", &cameraObject.transform());
    auto& crushing = crushObject.AddComponent<engine::Camera>();
    // The same angle as the game camera, so the two pictures line up and a part does not jump when
    // it changes to the crush layer.
    crushing.fieldOfView = camera.fieldOfView;
    crushing.nearClipPlane = 0.1f;
    crushing.farClipPlane = 20.0f;
    // Clearing depth alone keeps the game camera's picture and lets the flying parts show in front
    // of it, whatever lies nearer in the pit.
    crushing.clearFlags = engine::CameraClearFlags::DepthOnly;
    crushing.cullingMask = 1u << TreasurePrefabs::CrushLayer;
    crushing.depth = 1.0f;
    // Starts switched off; BuildTreasures hands it to the crushing manager.
    crushing.SetEnabled(false);
    parts.crushingCamera = &crushing;

    engine::GameObject& sun = engine::GameObject::Create("Directional Light");
    auto& light = sun.AddComponent<engine::Light>();
    parts.light = &light;
    sun.AddComponent<StoredShadows>().mainLight = &light;
    light.color = {1.0f, 0.95f, 0.86f, 1.0f};
    light.intensity = 0.72f;
    light.ambient = {0.42f, 0.44f, 0.5f, 1.0f};
    // From above the camera's side, so the walls it sees are lit.
    sun.transform().SetRotation(
        glm::quatLookAtLH(glm::normalize(glm::vec3(-0.55f, -1.0f, -0.35f)), glm::vec3(0, 1, 0)));
    parts.sun = &sun;
}

// Runs after the screens, since the gallery goes into the screen layer and the main screen's
// buttons are linked to it. Without a UI there is no gallery: the showroom is built with a null
// panel, and the managers still work with their gallery links left empty.
void BuildTreasures(const GameAssets& assets, SceneParts& parts) {
    engine::GameObject& object = engine::GameObject::Create("TreasureManager");
    auto& treasures = object.AddComponent<TreasureManager>();
    std::vector<std::string> names;
    // The names follow the order of the settings' categories.
    for (const TreasureCategorySettings& category : assets.treasures.categories) names.push_back(category.name);
    GalleryScreen* gallery = nullptr;
    if (parts.ui) gallery = &GalleryScreen::Create(UiRoot::Screens(*parts.ui), names);
    const TreasurePrefabs::Showroom room =
        TreasurePrefabs::BuildShowroom(gallery ? gallery->Panel() : nullptr, assets.treasures.speedRotate);
    treasures.mainCam = parts.camera;
    treasures.galleryCam = room.camera;
    treasures.showroom = room.root;
    treasures.mainLight = parts.sun;
    treasures.money = parts.money;
    // One category for each view, in the showroom's order. The list is complete before the
    // settings are applied to the manager below.
    for (TreasureView* view : room.views) {
        Treasure category;
        category.view = view;
        treasures.categories.push_back(std::move(category));
    }
    assets.treasures.Apply(treasures);
    auto& crushing = engine::GameObject::Create("CrushingManager").AddComponent<CrushingManager>();
    crushing.crushingCam = parts.crushingCamera;
    crushing.treasureManager = &treasures;
    assets.treasures.Apply(crushing);
    crushing.windowManager = parts.screens;
    if (gallery) {
        gallery->treasureManager = &treasures;
        gallery->background = room.wall;
        gallery->gameTime = parts.gameTime;
        gallery->AttachIncomePanels(room.views);
        if (MainScreen* main = parts.mainScreen) {
            // The main screen's gallery button, with its new-object mark and hand.
            const engine::GameObject* button = main->buttonGallery ? &main->buttonGallery->gameObject() : nullptr;
            if (engine::Transform* mark = button ? button->transform().Find("newObjectCheck") : nullptr)
                gallery->newObjectCheck = &mark->gameObject();
            if (engine::Transform* hand = button ? button->transform().Find("galleryHand") : nullptr)
                gallery->galleryHand = &hand->gameObject();
            main->galleryScreen = &gallery->gameObject();
            // The callback holds a checked reference, so a press after the gallery has gone does
            // nothing.
            main->showGallery = [ref = engine::Ref<GalleryScreen>(gallery)](int index) {
                if (GalleryScreen* g = ref.Get()) g->ShowGallery(index);
            };
        }
        // Copied after the main screen's block, because that is where the gallery's own links are
        // filled; earlier they would still be empty.
        crushing.newObjectCheck = gallery->newObjectCheck;
        crushing.galleryHand = gallery->galleryHand;
    }
    parts.crushing = &crushing;

    auto& lightning = engine::GameObject::Create("LightningManager").AddComponent<LightningManager>();
    lightning.tapInput = parts.tapInput;
    lightning.bonusesManager = parts.bonuses;
    lightning.lightningPrefab = LightningEffect::Create;
    // Kept for BuildLevelGenerator, which sets this manager's levelGenerator once there is one.
    parts.lightning = &lightning;
    if (MainScreen* main = parts.mainScreen) {
        main->secondsBonusLightning = assets.lightning.secondsBonus;
        // The first storm's hint: a hand over the pit, bobbing down, "tap here".
        engine::GameObject& hand =
            ScreenWidgets::Centred("lightHand", main->gameObject(), {0.5f, 0.5f}, {130, 130}, {0, -120});
        // The picture takes no presses, so a tap on the hand itself reaches what lies under it.
        ScreenWidgets::AddImage(hand, "hand", ScreenWidgets::White).raycastTarget = false;
        hand.AddComponent<HintHand>().direction = {0, 30};
        // Hidden from the start; the lightning manager gets the object and with it the showing of
        // the hint.
        hand.SetActive(false);
        lightning.lightHand = &hand;
    }
}

// Needs the camera rig from the step before, and leaves the money, bonuses, tap input, game time
// and experience that the screens, treasures and level generator are wired to.
void BuildEconomy(const GameAssets& assets, SceneParts& parts) {
    engine::GameObject& currencies = engine::GameObject::Create("CurrencyManager");
    auto& manager = currencies.AddComponent<Korvel::Currency::CurrencyManager>();
    // Both currencies become children of the manager's object and differ in name and starting
    // value alone.
    auto makeCurrency = [&](const char* name, const CurrencyData& data) -> Korvel::Currency::Currency& {
        engine::GameObject& object = engine::GameObject::Create(name, &currencies.transform());
        auto& currency = object.AddComponent<Korvel::Currency::Currency>();
        currency.startValue = data.startValue;
        return currency;
    };
    auto& money = makeCurrency("Money", assets.economy.money);
    auto& crystal = makeCurrency("Crystal", assets.economy.crystal);
    manager.money = &money;
    manager.crystal = &crystal;
    parts.money = &money;
    parts.crystal = &crystal;

    auto& upgrades = engine::GameObject::Create("UpgradeManager").AddComponent<UpgradeManager>();
    upgrades.coefficients = assets.economy.coefficients;
    upgrades.priceStepPastGroups = assets.economy.priceStepPastGroups;
    parts.upgrades = &upgrades;

    auto& bonuses = engine::GameObject::Create("BonusesManager").AddComponent<BonusesManager>();
    assets.progression.Apply(bonuses);
    parts.bonuses = &bonuses;

    auto& sinks = engine::GameObject::Create("MoneySinks").AddComponent<MoneySinks>();
    sinks.data = assets.longGame.sinks;
    // The generator is built several steps later, so it is looked up when bombs are bought; with
    // none alive the call does nothing.
    sinks.setOffBombs = [](int count) {
        if (LevelGenerator::HasInstance()) LevelGenerator::Instance().ExplosionBombs(count);
    };
    parts.sinks = &sinks;
    parts.freshStart = &engine::GameObject::Create("FreshStart").AddComponent<FreshStart>();
    parts.freshStart->data = assets.longGame.freshStart;
    parts.freshStart->money = &money;
    parts.freshStart->sinks = &sinks;
    parts.away = &engine::GameObject::Create("AwayEarnings").AddComponent<AwayEarnings>();
    parts.away->data = assets.longGame.away;
    // With no generator the answer is true, meaning blocks are still left; with one, it turns
    // false once the count of spawned blocks reaches 0.
    parts.away->blocksLeft = [] {
        return !LevelGenerator::HasInstance() || LevelGenerator::Instance().CountSpawnedBlocks() > 0;
    };

    // Presses that hit no widget are taps (they speed the game up); drags
    // there move the camera.
    engine::GameObject& tapPanel = engine::GameObject::Create("TapInput");
    auto& tapInput = tapPanel.AddComponent<TapInput>();
    assets.progression.Apply(tapInput);
    // Shares an object with TapInput on purpose: BuildPlayFeedback finds the play area through the
    // tap input's object, and would silently skip the link if the two were parted.
    auto& playArea = tapPanel.AddComponent<PlayArea>();
    playArea.tapInput = &tapInput;
    playArea.cameraRig = parts.cameraRig;
    // Registered with the event system as a whole, so a second play area would need to take this
    // one's place.
    engine::EventSystem::SetPlayArea(&playArea);
    parts.tapInput = &tapInput;

    auto& gameTime = engine::GameObject::Create("GameTimeManager").AddComponent<GameTimeManager>();
    gameTime.tapInput = &tapInput;
    parts.gameTime = &gameTime;

    auto& expirience = engine::GameObject::Create("ExpirienceManager").AddComponent<ExpirienceManager>();
    assets.progression.Apply(expirience);
    parts.expirience = &expirience;
    // Set last because the experience manager is built after the fresh start; its levelGenerator
    // is still open and is filled by BuildLevelGenerator.
    parts.freshStart->expirience = &expirience;
}

// Rings at taps, the speed mark and the flying coins: over the screens,
// under the top bar (coins slip under its counters, never over their
// digits) and the windows.
PlayFeedback& BuildPlayFeedback(engine::GameObject& screens, SceneParts& parts) {
    // Where this object lands in the screen layer depends on when it is created, so the call must
    // stay after the screens and before the top bar in BuildScreens.
    engine::GameObject& object = engine::GameObject::Create("PlayFeedback", &screens.transform());
    auto& feedback = object.AddComponent<PlayFeedback>();
    parts.feedback = &feedback;
    feedback.tapInput = parts.tapInput;
    feedback.camera = parts.camera;
    // The link runs both ways: feedback knows the tap input, and the play area knows the feedback.
    if (parts.tapInput)
        if (auto* area = parts.tapInput->gameObject().GetComponent<PlayArea>()) area->feedback = &feedback;
    return feedback;
}

// Coins land on the money counter's icon; rewards rise from the counters,
// and a purchase pops its button and sends a few coins or crystals to it.
void AimCoins(PlayFeedback& feedback, UpBar& bar, const SceneParts& parts) {
    // Climbs from the counter's text to its parent and down to the child named "icon". Any missing
    // link gives null, which leaves that target unset.
    const auto iconOf = [](const engine::Ref<engine::Text>& view) -> engine::GameObject* {
        engine::Transform* pill = view ? view->transform().Parent() : nullptr;
        engine::Transform* icon = pill ? pill->Find("icon") : nullptr;
        return icon ? &icon->gameObject() : nullptr;
    };
    feedback.moneyIcon = iconOf(bar.moneyView);
    feedback.crystalIcon = iconOf(bar.crystalView);
    // Rewards rise over the top bar, right after it in its layer.
    if (engine::Transform* layer = bar.transform().Parent()) {
        engine::GameObject& figures = engine::GameObject::Create("RewardFigures", layer);
        // Stretched over the whole layer, so a figure can be placed anywhere on the screen.
        figures.AddComponent<engine::RectTransform>().Stretch();
        feedback.figureLayer = &figures;
    }
    // The subscriptions capture this checked reference and not a pointer, because a currency may
    // still report a change after the feedback object is gone.
    const engine::Ref<PlayFeedback> shown = &feedback;
    for (Korvel::Currency::Currency* currency : {parts.money, parts.crystal}) {
        if (!currency) continue;
        // Worked out once and captured by value, so the handlers do not need `parts` after this
        // function returns.
        const bool crystal = currency == parts.crystal;
        currency->OnAdding().Subscribe([shown, crystal](const Number& amount) {
            if (PlayFeedback* f = shown.Get()) f->Added(amount, crystal);
        });
        currency->OnSpent().Subscribe([shown, crystal] {
            // Ties the spending to the button whose click is being handled. Money spent outside a
            // click, by code alone, has no button to pop and shows nothing.
            engine::Button* bought = engine::Button::Clicking();
            PlayFeedback* f = shown.Get();
            if (!bought || !f) return;
            bought->Pop();
            if (const auto* rect = bought->gameObject().GetComponent<engine::RectTransform>())
                f->Spent(rect->CanvasRect(), crystal);
        });
    }
}

// In a landscape window the camera frames the pit between the top bar with
// the pit's label and the upgrade keys.
void FramePit(const MainScreen& main, const UpBar& bar, const SceneParts& parts) {
    // Fills the rig's two lists: framedUnder holds the counters and the pit's label, below which
    // the pit is framed, and framedOver holds the upgrade keys, above which it is framed. A widget
    // that is missing is left out, so the camera frames between those that exist.
    CameraRig* rig = parts.cameraRig;
    if (!rig) return;
    const auto rectOf = [](const engine::Transform* t) -> engine::RectTransform* {
        return t ? t->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    };
    for (const char* name : {"money", "crystal", "expirience"})
        if (engine::RectTransform* rect = rectOf(bar.transform().Find(name))) rig->framedUnder.push_back(rect);
    if (engine::RectTransform* rect = rectOf(main.transform().Find("pitProgress"))) rig->framedUnder.push_back(rect);
    for (const engine::Ref<engine::Button>& key : {main.buttonUpgradeWindow, main.buttonProfit.button,
                                                    main.buttonSpeed.button, main.buttonWorker.button})
        if (key)
            if (engine::RectTransform* rect = rectOf(&key->transform())) rig->framedOver.push_back(rect);
}

// The screens into the UI's screen layer (the top bar last, over them), the
// windows into its window layer.
void BuildScreens(const GameAssets& assets, SceneParts& parts) {
    // The main screen, upgrade window and complete screen come first, then the feedback, then the
    // top bar; that order of creation is also the order in which the screen layer stacks them. The
    // managers from BuildEconomy must exist by now, while the level generator must not have
    // started, as it shows the first screen.
    auto& characters = engine::GameObject::Create("CharacterManager").AddComponent<CharacterManager>();
    parts.characterManager = &characters;
    Korvel::UI::UIManager& ui = UiRoot::Create();
    assets.screens.Apply(ui);
    SaveNotice::Create(ui.gameObject());
    ui.gameObject().AddComponent<StoredPreferences>();
    parts.ui = &ui;
    // Added here and passed on through `parts`, since the crushing manager and the level generator
    // open screens through it.
    parts.screens = &ui.gameObject().AddComponent<ScreenManagerPartner>();
    auto& back = ui.gameObject().AddComponent<BackKey>();
    ui.gameObject().AddComponent<ShortcutKeys>();
    // The level generator's start-up already shows the first screen: the
    // main screen, or the level-complete screen when the saved level was
    // dug out. The manager's own first-frame return to the main screen would
    // bury the complete screen and leave no way on.
    ui.showMainScreenOnStart = false;

    engine::GameObject& screens = UiRoot::Screens(ui);
    MainScreen& main = ScreenPrefabs::BuildMainScreen(screens, parts.bonuses);
    assets.screens.Apply(main);
    main.characterManager = &characters;
    main.tapInput = parts.tapInput;
    ui.mainScreen = &main.gameObject();
    // Stored early, because BuildTreasures and BuildLevelGenerator both link to the main screen.
    parts.mainScreen = &main;
    UpgradeWindow& upgrades = ScreenPrefabs::BuildUpgradeWindow(screens);
    main.upgradeScreen = &upgrades.gameObject();
    CompleteLevelScreen& complete = ScreenPrefabs::BuildCompleteLevelScreen(screens);
    // Counts what each level comes to, for the complete screen's card.
    engine::GameObject::Create("LevelRecord").AddComponent<LevelRecord>();
    parts.completeScreen = &complete.gameObject();
    // Tells the back key to leave this screen standing; it is the way on to the next level.
    back.staysOnScreens.push_back(&complete.gameObject());
    PlayFeedback& feedback = BuildPlayFeedback(screens, parts);
    UpBar& upBar = ScreenPrefabs::BuildUpBar(screens, parts.expirience);
    // Has to wait for the top bar, whose counters are the coins' targets; FramePit reads the same
    // counters.
    AimCoins(feedback, upBar, parts);
    FramePit(main, upBar, parts);

    engine::GameObject& windows = UiRoot::Windows(ui);
    SettingsWindow& settings = ScreenPrefabs::BuildSettingsWindow(windows);
    // The window gets the very light that StoredShadows holds, so both act on one object.
    settings.mainLight = parts.light;
    settings.linkMoreGamesAndroid = assets.links.moreGames;
    settings.linkPrivacyPolicy = assets.links.privacyPolicy;
    settings.packageIdentifier = assets.links.packageIdentifier;
    main.settingsWindow = &settings.gameObject();
    // The level-up window goes on the window stack, without a money view.
    if (ExpirienceManager* expirience = parts.expirience) {
        ScreenPrefabs::BuildLevelUpWindow(windows, *expirience);
        // The experience manager reaches its window through these two functions, which keeps the
        // UI manager out of the economy code.
        expirience->showWindow = [](engine::GameObject& window) { Korvel::UI::UIManager::ShowWindow(window); };
        expirience->hideWindow = [](engine::GameObject& window) { Korvel::UI::UIManager::HideWindow(window); };
    }
    // The reward windows the main screen opens, and the shop behind the top
    // bar's plus buttons.
    main.bombsWindow = &RewardPrefabs::BuildBombsWindow(windows, assets.rewards).gameObject();
    ClockWindow& clock = RewardPrefabs::BuildClockWindow(windows, assets.rewards);
    // The clock window is given the main screen's clock button as an object, or null when that
    // screen has none.
    clock.buttonClock = main.buttonClock ? &main.buttonClock->gameObject() : nullptr;
    main.clockWindow = &clock.gameObject();
    main.giftWindow = &RewardPrefabs::BuildGiftWindow(windows, assets.rewards).gameObject();
    upBar.shopScreen = &RewardPrefabs::BuildShopScreen(windows, assets.rewards, parts.bonuses).gameObject();
    // What the long game adds, from the endless level on.
    SinksWindow& sinks = LongGamePrefabs::BuildSinksWindow(windows);
    // A run after a fresh start has money to spare in the story levels too.
    LongGamePrefabs::EndlessButton(main, "buttonSinks", "Spend", -330, sinks.gameObject(), true);
    WelcomeBackWindow& welcome = LongGamePrefabs::BuildWelcomeBackWindow(windows);
    welcome.away = parts.away;
    FreshStartWindow& fresh = LongGamePrefabs::BuildFreshStartWindow(windows);
    fresh.freshStart = parts.freshStart;
    // Placed at 330 where the spending button has -330, so the two sit as mirror images. This call
    // leaves out the last argument, so the story-level exception made for spending is not asked
    // for here.
    LongGamePrefabs::EndlessButton(main, "buttonFreshStart", "Fresh start", 330, fresh.gameObject());
    LongGamePrefabs::BuildMultiplierBadge(upBar);
    if (parts.away)
        parts.away->OnOffer.Subscribe([ref = engine::Ref<WelcomeBackWindow>(&welcome)](Number amount) {
            if (WelcomeBackWindow* window = ref.Get()) window->Show(amount);
        });
}

// The last of the game's builders, because the generator takes links to nearly everything made
// before it. It also closes the links left open earlier: the feedback, the lightning and the fresh
// start each get their generator here.
void BuildLevelGenerator(const GameAssets& assets, const SceneParts& parts, const std::string& startLevel) {
    engine::GameObject& object = engine::GameObject::Create("LevelGenerator");
    auto& saver = object.AddComponent<LevelSaver>();
    auto& generator = object.AddComponent<LevelGenerator>();
    // Data, start level and links are all set within this one step, so the generator is fully
    // wired when the step ends.
    generator.SetDesignerData(assets.levels);
    generator.startLevel = startLevel;
    generator.cam = parts.camera;
    if (parts.feedback) parts.feedback->generator = &generator;
    generator.levelSaver = &saver;
    generator.money = parts.money;
    // The shared adapter is passed and not the UpgradeManager, so the generator sees a single
    // number, the profit multiplier.
    generator.upgrades = &upgradeProfitSource;
    generator.bonusesManager = parts.bonuses;
    generator.expirienceManager = parts.expirience;
    generator.characterManager = parts.characterManager;
    generator.crushingManager = parts.crushing;
    // A function in place of a ready-made object: the treasures depend on the level, so they are
    // made from the level data handed in at the call.
    generator.treasuresPrefab = [](const LevelData& level) -> engine::GameObject& {
        return TreasurePrefabs::LevelTreasures(level, LevelPrefabs::DefaultTreasureLayer);
    };
    if (parts.lightning) parts.lightning->levelGenerator = &generator;
    generator.screenManager = parts.screens;
    if (parts.freshStart) parts.freshStart->levelGenerator = &generator;
    generator.mainScreen = parts.mainScreen;
    if (parts.completeScreen) generator.completeScreen = parts.completeScreen;
    // The caps and the income estimate follow the level being played.
    if (parts.upgrades)
        parts.upgrades->currentLevel = [ref = engine::Ref<LevelGenerator>(&generator)]() -> const LevelData* {
            return ref ? ref->CurrentLevel() : nullptr;
        };
    generator.environmentPrefab = [](const LevelEnvironment& environment) -> engine::GameObject& {
        engine::GameObject& copy = LevelPrefabs::Environment(environment);
        // The decor component is added to each environment built, so every level's surroundings
        // get it and not just the first one's.
        copy.AddComponent<EnvironmentDecor>();
        return copy;
    };
}

// The ads facade and provider, analytics and the crash reporter over the
// run's service clients, and the panel that shows the ads.
void BuildServices(const GameAssets& assets, ServiceClients& clients) {
    // Ads, analytics and the panel keep using the clients after this function ends, so the clients
    // must outlive the scene.
    auto& ads = engine::GameObject::Create("AdsManager").AddComponent<AdsManager>();
    assets.services.Apply(ads);
    auto& provider = engine::GameObject::Create("MediationAdsProvider").AddComponent<MediationAdsProvider>();
    assets.services.Apply(provider);
    provider.network = &clients.ads();

    engine::GameObject& analyticsObject = engine::GameObject::Create("Analytics");
    auto& analytics = analyticsObject.AddComponent<Lumra::Analytics>();
    assets.services.Apply(analytics);
    analytics.client = &clients.analytics();
    assets.services.Apply(analyticsObject.AddComponent<Lumra::CrashReporter>());

    // The panel is given the same ads client as the provider, so it shows the ads the provider
    // asks for.
    AdPanel::Create(clients.ads());
}

}  // namespace

// The assets are captured by reference and the clients by pointer, and both are used whenever the
// scene is loaded. The caller must keep them alive for as long as the scene can be loaded;
// `prepare` and the options are held by value and need no such care.
void GameScene::Register(engine::World& world, const GameAssets& assets, ServiceClients* clients,
                         std::function<void(engine::SceneSteps&)> prepare, GameSceneOptions options) {
    world.SetLayerName(LevelPrefabs::DefaultTreasureLayer, "Treasure");
    world.SetLayerName(TreasurePrefabs::CrushLayer, std::string(CrushingManager::CrushLayerName));
    world.SetLayerName(TreasurePrefabs::GalleryLayer, "Gallery");
    world.RegisterScene(Name, [&assets, clients, prepare, options = std::move(options)](engine::SceneSteps& steps) {
        // Called before AddSteps, so the steps it adds come ahead of the game's own.
        if (prepare) prepare(steps);
        // The empty second entry leaves the audio partner unset, which makes AddSteps choose
        // BuildAudio. The start level is copied and not moved, since the same function serves each
        // load of the scene.
        AddSteps(steps, assets, {clients, {}, options.developerKeys, options.startLevel, options.watch});
    });
}

void GameScene::AddSteps(engine::SceneSteps& steps, const GameAssets& assets, Partners partners) {
    // The steps may run long after this function has returned, so the parts live in shared storage
    // that each step holds a share of. A new load makes a new set, with no pointers left over from
    // the last one.
    auto parts = std::make_shared<SceneParts>();
    steps.Add([&assets] { BuildSaveManager(assets); });
    // An audio step from the caller takes the place of BuildAudio, so the scene can run without
    // the mixer and the device's vibration.
    if (partners.audio)
        steps.Add(std::move(partners.audio));
    else
        steps.Add([] { BuildAudio(); });
    // Without clients the step is not added at all, and the scene has no ads, analytics or crash
    // reporter objects.
    if (ServiceClients* clients = partners.clients)
        steps.Add([&assets, clients] { BuildServices(assets, *clients); });
    steps.Add([parts] { BuildCameraAndLight(*parts); });
    steps.Add([&assets, parts, keys = partners.developerKeys] {
        BuildEconomy(assets, *parts);
        // No null test is needed, as BuildEconomy has just set this pointer.
        parts->expirience->developerKeys = keys;
    });
    steps.Add([&assets, parts] { BuildScreens(assets, *parts); });
    steps.Add([&assets, parts] { BuildTreasures(assets, *parts); });
    steps.Add([&assets, parts, start = std::move(partners.startLevel)] { BuildLevelGenerator(assets, *parts, start); });
    if (partners.watch)
        steps.Add([&assets, parts] {
            // The watch lives on the UI's object and follows the folder these assets were loaded
            // from.
            if (parts->ui) DataWatch::Create(parts->ui->gameObject(), assets.folder);
        });
}

}  // namespace stratum
