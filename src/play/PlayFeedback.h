// What the play area answers with: a ring where a tap lands with a burst of
// chips, dust and the "+" of what the next block pays (with a soft press
// sound and a light buzz), a speed mark over it while the taps speed the
// game up, and coins that fly from each
// destroyed block to the money counter, which bumps as they land.
//
// Everything is drawn from small pools built once, so a storm of taps or
// hundreds of blocks a second costs no more than full pools: at most a few
// coins set off each frame and a block that finds no free coin shows none
// (its money is credited at once either way). The animations run in real
// time, so a speed-up does not rush them. Positions are canvas units of the
// canvas this object lies in.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/Number.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Canvas;
class Image;
class Text;
}  // namespace engine

namespace stratum {

class LevelGenerator;
class TapBurst;
class TapInput;

class PlayFeedback : public engine::Component {
public:
    static constexpr int RingCount = 6;
    static constexpr int CoinCount = 32;
    // Coins that may set off in one frame.
    static constexpr int CoinsPerFrame = 3;
    // Real seconds.
    static constexpr float RingTime = 0.45f;
    static constexpr float CoinTime = 0.75f;

    engine::Ref<TapInput> tapInput;
    engine::Ref<LevelGenerator> generator;
    engine::Ref<engine::Camera> camera;
    // Where coins land; it bumps as each arrives.
    engine::Ref<engine::GameObject> moneyIcon;
    // The crystal counter's icon: crystals spent fly from it.
    engine::Ref<engine::GameObject> crystalIcon;
    // Where the "+amount" figures are drawn, a layer spanning this object's
    // canvas over the top bar, so the experience bar under a counter does
    // not hide them; without one, with the rings and coins. Read at Start.
    engine::Ref<engine::GameObject> figureLayer;

    // Real seconds a "+amount" rises from its counter.
    static constexpr float FigureTime = 1.1f;
    // Coins (or crystals) a purchase sends from the counter to its button.
    static constexpr int CoinsPerPurchase = 4;

    // The sound of a tap on the pit.
    static constexpr const char* TapSound = "TapPit";

    // A tap at a point of this object's canvas (canvas units, origin
    // bottom-left), as the event system hands pointers on.
    void Tap(glm::vec2 canvasPoint);
    // A block destroyed at the level's cell.
    void BlockPaid(glm::ivec3 cell);
    // A coin to fly from a world point.
    void CoinFrom(glm::vec3 world);
    // An increase of money or crystals: shown as "+amount" rising from its
    // counter at the end of the frame, unless a paid block's coins show it.
    void Added(const Number& amount, bool crystal);
    // A purchase paid from a counter: a few coins or crystals fly from it to
    // the canvas rectangle of what was bought.
    void Spent(const engine::Rect& bought, bool crystal);
    int FiguresShown() const;

    int RingsShown() const;
    int CoinsInFlight() const;
    bool SpeedMarkShown() const;
    // The chips, dust and figures of the taps.
    const TapBurst* Burst() const { return burst_.Get(); }
    // Coins waiting for a free slot or for their frame.
    int CoinsWaiting() const { return static_cast<int>(waiting_.size()); }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    struct Piece {
        engine::Ref<engine::GameObject> object;
        float age = -1.0f;  // < 0: free
        glm::vec2 from{0.0f}, bend{0.0f}, to{0.0f};
        bool toCounter = true;  // lands on the money counter (it bumps)
        float delay = 0.0f;     // real seconds before it sets off
    };

    void Listen();
    engine::Canvas* FindCanvas() const;
    engine::GameObject& Sprite(const char* name, const char* sprite, glm::vec2 size);
    void SetOff(glm::vec3 world);
    void AnimateRings(float dt);
    void AnimateCoins(float dt);
    void AnimateSpeedMark();

    engine::Ref<LevelGenerator> listening_;
    engine::Ref<TapBurst> burst_;
    std::vector<Piece> rings_;
    std::vector<Piece> coins_;
    std::vector<glm::vec3> waiting_;  // world points of blocks paid
    // This frame's increases not yet matched to a paid block.
    std::vector<Number> addedMoney_, addedCrystal_;
    std::vector<Piece> figures_;
    void ShowFigures(float dt);
    void Rise(const Number& amount, bool crystal);
    engine::Ref<engine::GameObject> speedMark_;
    // The mark's parts that fade, held so a frame need not look them up.
    engine::Ref<engine::Image> speedBack_;
    engine::Ref<engine::Image> speedIcon_;
    engine::Ref<engine::Text> speedText_;
    // The text and the multiplier its figure was last written for.
    engine::Ref<engine::Text> speedTextFor_;
    float speedTextMultiplier_ = 0.0f;
    glm::vec2 lastTap_{0.0f};
    float speedPop_ = 0.0f;
    float iconBump_ = 0.0f;
    glm::vec3 iconScale_{1.0f};
};

}  // namespace stratum
