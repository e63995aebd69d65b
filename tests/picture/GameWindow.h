// The game's own scene in a hidden window of a given size, built from the
// designer data: stepped frame by frame headless, drawn only when a picture
// is asked for, and read back. Not Ready() where no display answers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TestWindow.h"
#include "engine/app/Application.h"
#include "engine/core/Random.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/GlRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiRenderer.h"
#include "shell/GameAssets.h"
#include "shell/GameScene.h"
#include "support/TestAssets.h"
#include "ui/GameSprites.h"

namespace stratum::test {

class GameWindow {
public:
    // `assets` outlives the window.
    GameWindow(const GameAssets& assets, int width, int height) {
        auto platform = engine::OpenTestWindow(width, height);
        if (!platform) return;
        sdl_ = platform.get();
        platform_ = std::move(platform);
        const std::filesystem::path fonts = stratum::testing::ShippedAssetsDir() / "fonts";
        atlas_.Build((fonts / "DejaVuSans.ttf").string(), (fonts / "DejaVuSans-Bold.ttf").string());
        sdl_->onDrawUi = [this](engine::GlRenderer& renderer, int, int) {
            std::vector<engine::UiVertex> vertices;
            ui_.Refresh(world_, atlas_, vertices);
            renderer.SubmitUi(&atlas_.Texture(), std::move(vertices));
        };
        engine::Random::Seed(7);
        // Stepping needs no drawing; the window draws the frames looked at.
        app_ = std::make_unique<engine::Application>(world_);
        engine::Canvas::SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
        GameScene::Register(world_, assets);
        world_.LoadScene(GameScene::Name);
    }
    ~GameWindow() {
        if (app_) app_->Quit();
    }
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    bool Ready() const { return sdl_ != nullptr; }

    // Frames of 1/60 real second, not drawn: real time runs on while the game is paused.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) app_->RunFrame(1.0 / 60.0);
    }
    void Step(double seconds) {
        const double until = world_.clock().GameTime() + seconds;
        while (world_.clock().GameTime() < until) app_->RunFrame(1.0 / 60.0);
    }
    // The scene as it stands, drawn and read back (RGBA, top row first),
    // without a step: two captures in a row differ only by what the caller
    // changed between them.
    void Capture(std::vector<uint8_t>& rgba, int& w, int& h) {
        std::vector<float> depth;
        sdl_->Capture(world_, rgba, depth);
        sdl_->DrawableSize(w, h);
    }

    void DrawableSize(int& w, int& h) const { sdl_->DrawableSize(w, h); }
    engine::World& World() { return world_; }
    const engine::UiAtlas& Atlas() const { return atlas_; }
    template <typename T>
    T* Find() { return world_.FindObjectOfType<T>(); }

protected:
    engine::World world_;
    std::unique_ptr<engine::SdlPlatform> platform_;
    engine::SdlPlatform* sdl_ = nullptr;
    engine::UiAtlas atlas_{stratum::GameSprites()};
    engine::UiRenderer ui_;
    std::unique_ptr<engine::Application> app_;
};

}  // namespace stratum::test
