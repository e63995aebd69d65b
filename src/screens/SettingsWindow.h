// The settings window: toggles for sound, music, vibration and shadows, and
// the links to rate the game, to more games and to the privacy policy. Its
// first frame (the first time it opens) wires it and refreshes the icons;
// they refresh again after every toggle. A missing toggle or icon is skipped.
#pragma once

#include <string>
#include <string_view>

#include "engine/render/Light.h"
#include "engine/scene/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace stratum {

class SettingsWindow : public engine::Component {
public:
    static constexpr std::string_view ShadowKey = "Shadow";
    static constexpr std::string_view RateLinkPrefix = "market://details?id=";

    engine::Ref<engine::Button> buttonSound;
    engine::Ref<engine::Image> iconSound;
    std::string soundOn = "soundOn", soundOff = "soundOff";
    engine::Ref<engine::Button> buttonMusic;
    engine::Ref<engine::Image> iconMusic;
    std::string musicOn = "musicOn", musicOff = "musicOff";
    engine::Ref<engine::Button> buttonVibrate;
    engine::Ref<engine::Image> iconVibrate;
    std::string vibrateOn = "vibrateOn", vibrateOff = "vibrateOff";
    engine::Ref<engine::Button> buttonShadow;
    engine::Ref<engine::Image> iconShadow;
    std::string shadowOn = "shadowOn", shadowOff = "shadowOff";
    engine::Ref<engine::Light> mainLight;
    engine::LightShadows enabledShadowsType = engine::LightShadows::Soft;
    engine::Ref<engine::Button> buttonRate;
    engine::Ref<engine::Button> buttonMoreGames;
    std::string linkMoreGamesAndroid;
    engine::Ref<engine::Button> buttonPrivacyPolicy;
    std::string linkPrivacyPolicy;
    // The app's package identifier, for the store page.
    std::string packageIdentifier;
    // iOS builds only; nothing here reads them.
    bool useIOSRateApi = false;
    std::string linkRateIOS, linkMoreGamesIOS;

    void Start() override;

    void ButtonRate();
    void ButtonMoreGame();
    void ButtonPrivacyPolicy();
    void ButtonSound();
    void ButtonMusic();
    void ButtonVibrate();
    void ButtonShadow();
    void UpdateButtonsView();

    // The light's shadows from the stored choice ("Shadow", 1 when absent):
    // 1 gives `enabledType`, anything else none. The scene applies it at
    // start, before the window first opens.
    static void ApplyStoredShadows(engine::Light& light, engine::LightShadows enabledType);
};

}  // namespace stratum
