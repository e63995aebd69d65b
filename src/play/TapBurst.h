// The burst at a tap on the pit: a few chips in the colour of the row being
// dug, a puff of dust and a "+" figure rising from the finger. Pieces come
// from small pools built once, so a storm of taps costs no more than full
// pools (the oldest burst gives way). Everything moves in real time, draws
// its scatter from the cosmetic random stream and takes no touches.
// Positions are canvas units of the canvas this object lies in.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Ref.h"

namespace stratum {

class TapBurst : public engine::Component {
public:
    static constexpr int ChipCount = 36;
    static constexpr int ChipsPerBurst = 6;
    static constexpr int DustCount = 18;
    static constexpr int DustPerBurst = 3;
    static constexpr int FigureCount = 5;
    // Real seconds.
    static constexpr float ChipTime = 0.5f;
    static constexpr float DustTime = 0.6f;
    static constexpr float FigureTime = 0.8f;

    // A burst at a canvas point; `figure` empty shows no figure.
    void Burst(glm::vec2 at, engine::Color chipColor, const std::string& figure);

    int ChipsShown() const;
    int DustShown() const;
    int FiguresShown() const;

    void Awake() override;
    void LateUpdate() override;

private:
    struct Piece {
        engine::Ref<engine::GameObject> object;
        float age = -1.0f;  // < 0: free
        glm::vec2 at{0.0f}, velocity{0.0f};
        float size = 0.0f;
        engine::Color color{};
    };

    engine::GameObject& Sprite(const char* name, const char* sprite);
    // A free piece, or else the oldest.
    static Piece& Take(std::vector<Piece>& pool);
    void Animate(std::vector<Piece>& pool, float lifetime, float gravity, float dt, bool fadeLate);

    std::vector<Piece> chips_, dust_, figures_;
    // Some piece is out: while none is, a frame has nothing to move or hide
    // (every piece rests hidden), so it skips the pools.
    bool busy_ = false;
};

}  // namespace stratum
