/*
 * Keeps three fixed pools of UI objects and throws some of them out at a point on request. Awake
 * fills the pools with hidden pieces and has to run before the first Burst. Burst only writes a
 * piece's starting state and sets its age to 0; the objects on screen follow in LateUpdate, where
 * Animate ages, moves and fades the live pieces. A negative age marks a piece as free, and busy_
 * lets idle frames leave early.
 */
#include "play/TapBurst.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/gtc/constants.hpp>

#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "play/PiecePool.h"
#include "ui/ScreenWidgets.h"

namespace stratum {

namespace {

// Canvas units and canvas units per second.
constexpr float kChipSize = 26.0f;
constexpr float kDustSize = 90.0f;
constexpr float kChipSpeed = 520.0f;
constexpr float kGravity = 1500.0f;
constexpr float kFigureRise = 170.0f;

using detail::RectOf;

}  // namespace

// Makes one hidden image for a pool. With the anchor at (0, 0) and a centred pivot, Animate can
// write piece.at as the anchored position, and a puff swells about its middle.
engine::GameObject& TapBurst::Sprite(const char* name, const char* sprite) {
    engine::GameObject& o = engine::GameObject::Create(name, &transform());
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.Anchor({0, 0}, glm::vec2(kChipSize));
    rt.SetPivot(glm::vec2(0.5f));
    ScreenWidgets::AddImage(o, sprite, ScreenWidgets::White).raycastTarget = false;
    o.SetActive(false);
    return o;
}

void TapBurst::Awake() {
    // An owner may have set up its own rectangle already; a full-size one is added only when there
    // is none.
    if (!gameObject().GetComponent<engine::RectTransform>()) gameObject().AddComponent<engine::RectTransform>().Stretch();
    for (int i = 0; i < ChipCount; ++i) chips_.push_back({&Sprite("tapChip", "panel")});
    for (int i = 0; i < DustCount; ++i) dust_.push_back({&Sprite("tapDust", "circle")});
    for (int i = 0; i < FigureCount; ++i) {
        engine::GameObject& o = engine::GameObject::Create("tapFigure", &transform());
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.Anchor({0, 0}, {420, 80});
        rt.SetPivot(glm::vec2(0.5f));
        ScreenWidgets::AddText(o, "", 56.0f, {1.0f, 0.9f, 0.35f, 1.0f}).outline = true;
        o.SetActive(false);
        figures_.push_back({&o});
    }
}

// Needs a pool that is not empty. Ages are compared in seconds within one pool, so the largest
// belongs to the piece nearest its end. With 36 chips and 6 per burst, a seventh burst within half
// a second starts reusing the first one's chips.
TapBurst::Piece& TapBurst::Take(std::vector<Piece>& pool) {
    auto free = std::find_if(pool.begin(), pool.end(), [](const Piece& p) { return p.age < 0.0f; });
    if (free != pool.end()) return *free;
    return *std::max_element(pool.begin(), pool.end(), [](const Piece& a, const Piece& b) { return a.age < b.age; });
}

void TapBurst::Burst(glm::vec2 at, engine::Color chipColor, const std::string& figure) {
    // Without this LateUpdate would return at once and the new pieces would never move.
    busy_ = true;
    engine::RandomStream& random = engine::Random::Cosmetic();
    for (int i = 0; i < ChipsPerBurst; ++i) {
        Piece& chip = Take(chips_);
        // Up and out, mostly upward: chips knocked off the block.
        const float angle = glm::half_pi<float>() + random.Range(-1.1f, 1.1f);
        const float speed = kChipSpeed * random.Range(0.6f, 1.1f);
        chip.age = 0.0f;
        chip.at = at;
        // The angle strays at most 1.1 rad from straight up, and cos(1.1) is about 0.45, so even
        // the flattest chip starts upward. One going straight up at 520 peaks after 520 / 1500 =
        // 0.35 s and is falling when its 0.5 s end.
        chip.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        chip.size = kChipSize * random.Range(0.7f, 1.3f);
        const float shade = random.Range(0.8f, 1.1f);
        // Shade can brighten by a tenth, so channels are capped: 0.95 * 1.1 would give 1.045.
        chip.color = {std::min(1.0f, chipColor.r * shade), std::min(1.0f, chipColor.g * shade),
                      std::min(1.0f, chipColor.b * shade), 1.0f};
    }
    for (int i = 0; i < DustPerBurst; ++i) {
        Piece& puff = Take(dust_);
        const float angle = random.Range(0.0f, glm::two_pi<float>());
        puff.age = 0.0f;
        // The puff starts 18 units out along the direction it then drifts in, so the three form a
        // loose ring; the extra 40 in the velocity lifts them all.
        puff.at = at + glm::vec2(std::cos(angle), std::sin(angle)) * 18.0f;
        puff.velocity = glm::vec2(std::cos(angle), std::sin(angle)) * random.Range(40.0f, 110.0f) + glm::vec2(0, 40);
        puff.size = kDustSize * random.Range(0.7f, 1.2f);
        // Dust takes the row's colour, washed out toward white.
        puff.color = {0.55f + 0.45f * chipColor.r, 0.55f + 0.45f * chipColor.g, 0.55f + 0.45f * chipColor.b, 0.55f};
    }
    if (!figure.empty()) {
        Piece& label = Take(figures_);
        label.age = 0.0f;
        label.at = at + glm::vec2(random.Range(-20.0f, 20.0f), 60.0f);
        // LateUpdate damps this speed, so the figure climbs about 60 units in its 0.8 s, not 170 *
        // 0.8 = 136.
        label.velocity = {0.0f, kFigureRise};
        if (engine::GameObject* o = label.object.Get())
            if (auto* text = o->GetComponent<engine::Text>()) text->text = figure;
    }
}

// Moves one pool by dt. Age yields the share of the lifetime used up, t, or nothing for a piece
// that needs no drawing this frame. fadeLate also picks the size rule for images: chips keep their
// size, while dust grows from 0.6 to 1.4 times its own.
void TapBurst::Animate(std::vector<Piece>& pool, float lifetime, float gravity, float dt, bool fadeLate) {
    for (Piece& piece : pool) {
        engine::GameObject* o = piece.object.Get();
        if (!o) continue;
        const std::optional<float> life = detail::Age(piece, *o, lifetime, dt);
        if (!life) continue;
        piece.velocity.y -= gravity * dt;
        piece.at += piece.velocity * dt;
        const float t = *life;
        auto& rt = RectOf(*o);
        rt.SetAnchoredPosition(piece.at);
        // Fading pieces keep full strength for their first half.
        const float alpha = fadeLate ? std::min(1.0f, 2.0f * (1.0f - t)) : 1.0f - t;
        if (auto* image = o->GetComponent<engine::Image>()) {
            rt.SetSizeDelta(glm::vec2(piece.size * (fadeLate ? 1.0f : 0.6f + 0.8f * t)));
            engine::Color color = piece.color;
            // Scales the piece's own alpha, so dust fades from 0.55 and not from full. piece.color
            // itself stays unchanged, or the fade would compound from frame to frame.
            color.a *= alpha;
            image->color = color;
        } else if (auto* text = o->GetComponent<engine::Text>()) {
            text->SetAlpha(alpha);
            // Pops from 0.7 to full size over the first 12% of the life; 0.7 + 2.5 * 0.12 = 1, so
            // there is no jump at the switch.
            const float pop = t < 0.12f ? 0.7f + 2.5f * t : 1.0f;
            o->transform().SetLocalScale({pop, pop, 1.0f});
        }
    }
}

void TapBurst::LateUpdate() {
    if (!busy_) return;
    const float dt = engine::Time::unscaledDeltaTime();
    Animate(chips_, ChipTime, kGravity, dt, true);
    Animate(dust_, DustTime, 0.0f, dt, false);
    // The figure slows as it rises.
    for (Piece& label : figures_) label.velocity *= std::max(0.0f, 1.0f - 2.5f * dt);
    Animate(figures_, FigureTime, 0.0f, dt, true);
    // Counted after all three pools have aged, so the frame in which the last piece ends is still
    // worked through before the pools are skipped.
    busy_ = ChipsShown() + DustShown() + FiguresShown() > 0;
}

int TapBurst::ChipsShown() const {
    return detail::CountLive(chips_);
}
int TapBurst::DustShown() const {
    return detail::CountLive(dust_);
}
int TapBurst::FiguresShown() const {
    return detail::CountLive(figures_);
}

}  // namespace stratum
