// The settings window: toggles for sound, music, vibration and shadows, the
// sound and music volumes (the toggles mute), the text size, reduced motion,
// sound while the window is hidden, and the links to rate the game, to more
// games and to the privacy policy. Its first frame (the first time it opens)
// wires it and refreshes the icons and labels; they refresh again after every
// change, which is saved and applied at once. A missing control is skipped.
#pragma once

#include <string>
#include <string_view>

#include "engine/render/Light.h"
#include "engine/scene/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Scrollbar;
class Text;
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
    // 0..1 volumes; each label says the percentage (and "muted" while its
    // toggle is off).
    engine::Ref<engine::Scrollbar> sliderSoundVolume;
    engine::Ref<engine::Text> labelSoundVolume;
    engine::Ref<engine::Scrollbar> sliderMusicVolume;
    engine::Ref<engine::Text> labelMusicVolume;
    // Steps 100 -> 125 -> 150 -> 100 percent; its label says the size.
    engine::Ref<engine::Button> buttonTextSize;
    engine::Ref<engine::Text> labelTextSize;
    engine::Ref<engine::Button> toggleReducedMotion;
    engine::Ref<engine::Text> labelReducedMotion;
    engine::Ref<engine::Button> toggleSoundWhileHidden;
    engine::Ref<engine::Text> labelSoundWhileHidden;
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
    void SliderSoundVolume(float volume);
    void SliderMusicVolume(float volume);
    void ButtonTextSize();
    void ToggleReducedMotion();
    void ToggleSoundWhileHidden();
    void UpdateButtonsView();

    // The light's shadows from the stored choice ("Shadow", 1 when absent):
    // 1 gives `enabledType`, anything else none. The scene applies it at
    // start, before the window first opens.
    static void ApplyStoredShadows(engine::Light& light, engine::LightShadows enabledType);
};

}  // namespace stratum
