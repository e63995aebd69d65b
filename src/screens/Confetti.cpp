/*
 * Keeps a fixed pool of paper bits and replays it on each show instead of creating objects again.
 * Awake builds the pool hidden, OnEnable gives each bit a start delay, place and speed, and
 * LateUpdate moves, fades and hides them. A bit's age carries its whole state: exactly -1 is
 * resting, other negative values are waiting, and 0 or more is falling.
 */
#include "screens/Confetti.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/ScreenWidgets.h"

namespace stratum {

namespace {

constexpr engine::Color kColours[] = {ScreenWidgets::Buy, ScreenWidgets::Ad, ScreenWidgets::CrystalAccent,
                                      ScreenWidgets::Navigate, {1.0f, 0.84f, 0.25f, 1.0f}};

}  // namespace

void Confetti::Awake() {
    for (int i = 0; i < Count; ++i) {
        engine::GameObject& o = engine::GameObject::Create("confetti", &transform());
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.Anchor({0, 0}, {22, 34});
        rt.SetPivot(glm::vec2(0.5f));
        auto& image = ScreenWidgets::AddImage(o, "white", kColours[i % std::size(kColours)]);
        image.raycastTarget = false;
        o.SetActive(false);
        bits_.push_back({&o});
    }
}

void Confetti::OnEnable() {
    // When not presented, ages stay as they were, so a fresh pool stays at rest.
    if (!gameObject().world().Presented()) return;
    const auto* area = gameObject().GetComponent<engine::RectTransform>();
    if (!area) return;
    const engine::Rect rect = area->CanvasRect();
    engine::RandomStream& random = engine::Random::Cosmetic();
    for (Bit& bit : bits_) {
        // Gives -0.601 to -0.001: below 0, so the bit waits first, and never the resting mark of
        // -1.
        bit.age = -random.Range(0.0f, 0.6f) - 0.001f;  // set off one after another
        // Starts 10 to 120 units above the top edge, out of the area.
        bit.at = {rect.min.x + random.Range(0.0f, rect.size.x), rect.Max().y + random.Range(10.0f, 120.0f)};
        bit.velocity = {random.Range(-60.0f, 60.0f), -random.Range(380.0f, 620.0f)};
        bit.sway = random.Range(20.0f, 60.0f);
        bit.phase = random.Range(0.0f, 6.28f);
    }
}

void Confetti::LateUpdate() {
    const float dt = engine::Time::unscaledDeltaTime();
    for (Bit& bit : bits_) {
        engine::GameObject* o = bit.object.Get();
        if (!o) continue;
        // Waiting bits count up from below 0; resting ones stay at exactly -1.
        if (bit.age != -1.0f) bit.age += dt;
        if (bit.age > FallTime) bit.age = -1.0f;
        const bool falling = bit.age >= 0.0f;
        o->SetActive(falling);
        if (!falling) continue;
        bit.at += bit.velocity * dt;
        auto* rt = o->GetComponent<engine::RectTransform>();
        const float flutter = std::sin(bit.phase + bit.age * 5.0f);
        // The sway is added only to the drawn position; adding it to the bit's own would pile up
        // frame by frame.
        rt->SetAnchoredPosition(bit.at + glm::vec2(bit.sway * flutter, 0.0f));
        // Turning over: thin and wide by turns.
        rt->SetSizeDelta({22.0f * std::abs(std::cos(bit.phase + bit.age * 7.0f)) + 4.0f, 30.0f});
        // Opaque for the first 60% of the fall (1.56 s of 2.6), then fading evenly: at 2.08 s
        // alpha is 2.5 * 0.2 = 0.5.
        if (auto* image = o->GetComponent<engine::Image>())
            image->SetAlpha(std::min(1.0f, 2.5f * (1.0f - bit.age / FallTime)));
    }
}

int Confetti::Falling() const {
    return static_cast<int>(std::count_if(bits_.begin(), bits_.end(), [](const Bit& b) { return b.age >= 0.0f; }));
}

}  // namespace stratum
