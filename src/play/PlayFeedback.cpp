/*
 * Runs the pooled effects of the play area: events only mark a piece live or queue something, and
 * LateUpdate does the moving and drawing. Awake builds the pools, Start takes the money icon's
 * resting scale and moves the figures to their layer, and each LateUpdate first makes sure the
 * generator is listened to. Paid blocks go through the waiting queue into free coins, while
 * increases gather in two lists that are summed into one figure per currency. A piece is claimed
 * by setting its age to 0 and freed by a negative age, so nothing is created after Awake.
 */
#include "play/PlayFeedback.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>
#include <glm/mat4x4.hpp>

#include "core/AudioManager.h"
#include "core/VibrateManager.h"
#include "economy/TapInput.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/LevelData.h"
#include "level/LevelGenerator.h"
#include "play/PiecePool.h"
#include "play/TapBurst.h"
#include "ui/ScreenWidgets.h"

namespace stratum {

namespace {

constexpr float kRingFrom = 70.0f, kRingTo = 240.0f;  // canvas units across
constexpr float kCoinSize = 64.0f;
// A "+amount" figure: its gap from the counter's icon, and how far under
// the icon's foot its middle starts and ends (the counter's units; its pill
// reaches 14 under the icon).
constexpr float kFigureGap = 10.0f;
constexpr glm::vec2 kFigureRise{76.0f, 48.0f};
// Above the finger, so the mark is not under it.
constexpr glm::vec2 kSpeedMarkLift{0.0f, 190.0f};

using detail::RectOf;

// Fast at first, then settling: halfway through, EaseOut(0.5) is already 0.75, so a ring is 70 +
// 170 * 0.75 = 197.5 units across.
float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

}  // namespace

// Walks from this object up through its parents and gives the nearest canvas, or null when there
// is none; callers must check. The const_cast lets const callers get a canvas they may change.
engine::Canvas* PlayFeedback::FindCanvas() const {
    for (engine::Transform* t = &const_cast<engine::Transform&>(transform()); t; t = t->Parent())
        if (auto* canvas = t->gameObject().GetComponent<engine::Canvas>()) return canvas;
    return nullptr;
}

// Builds one hidden pool piece under this object. It takes no raycasts, so a ring or coin in
// flight does not catch a press meant for what lies below.
engine::GameObject& PlayFeedback::Sprite(const char* name, const char* sprite, glm::vec2 size) {
    engine::GameObject& o = engine::GameObject::Create(name, &transform());
    // Anchored at the canvas's bottom-left with the pivot in the middle: the
    // anchored position is the canvas position of the piece's centre.
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.Anchor({0, 0}, size);
    rt.SetPivot(glm::vec2(0.5f));
    auto& image = ScreenWidgets::AddImage(o, sprite, ScreenWidgets::White);
    image.preserveAspect = true;
    image.raycastTarget = false;
    o.SetActive(false);
    return o;
}

void PlayFeedback::Awake() {
    if (!gameObject().GetComponent<engine::RectTransform>()) gameObject().AddComponent<engine::RectTransform>().Stretch();
    // Every ring and coin starts with age -1, which is free. The pools keep this size for good, so
    // later code can hold iterators into them while it fills a piece.
    for (int i = 0; i < RingCount; ++i)
        rings_.push_back({&Sprite("tapRing", "ring", glm::vec2(kRingTo)), -1.0f, {}, {}, {}});
    for (int i = 0; i < CoinCount; ++i)
        coins_.push_back({&Sprite("flyingCoin", "coin", glm::vec2(kCoinSize)), -1.0f, {}, {}, {}});

    // Pivot at the left middle, unlike the rings and coins: a figure's position is its left edge,
    // so a longer amount grows to the right, away from the icon.
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& o = engine::GameObject::Create("rewardFigure", &transform());
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.Anchor({0, 0}, {360, 70});
        rt.SetPivot({0.0f, 0.5f});
        ScreenWidgets::AddText(o, "", 52.0f, ScreenWidgets::White, true, engine::TextAlign::Left).outline = true;
        o.SetActive(false);
        figures_.push_back({&o});
    }

    // Over the rings and coins, under the speed mark.
    engine::GameObject& burst = engine::GameObject::Create("tapBurst", &transform());
    burst.AddComponent<engine::RectTransform>().Stretch();
    burst_ = &burst.AddComponent<TapBurst>();

    // The speed mark: a dark pill with the speed chevrons and the factor.
    engine::GameObject& mark = engine::GameObject::Create("speedMark", &transform());
    auto& markRect = mark.AddComponent<engine::RectTransform>();
    markRect.Anchor({0, 0}, {230, 84});
    markRect.SetPivot(glm::vec2(0.5f));
    auto& back = ScreenWidgets::AddImage(mark, "pill", {0.1f, 0.08f, 0.16f, 0.7f}, true);
    back.raycastTarget = false;
    engine::GameObject& chevrons = engine::GameObject::Create("icon", &mark.transform());
    chevrons.AddComponent<engine::RectTransform>().Anchor({0, 0.5f}, {64, 64}, {16, 0});
    auto& icon = ScreenWidgets::AddImage(chevrons, "speed", ScreenWidgets::White);
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    engine::GameObject& label = engine::GameObject::Create("factor", &mark.transform());
    label.AddComponent<engine::RectTransform>().Anchor({1, 0.5f}, {140, 70}, {-14, 0});
    auto& text =
        ScreenWidgets::AddText(label, "", 50.0f, {1.0f, 0.86f, 0.3f, 1.0f}, true, engine::TextAlign::Left);
    text.outline = true;
    // Held for AnimateSpeedMark, which fades the three parts each frame. The mark itself stays
    // hidden until the tap timer runs.
    speedBack_ = &back;
    speedIcon_ = &icon;
    speedText_ = &text;
    mark.SetActive(false);
    speedMark_ = &mark;
}

// The icon's scale must be read before any coin lands, since AnimateCoins writes the icon's scale
// every frame as a multiple of this value. The figures were made in Awake, so they are there to be
// moved.
void PlayFeedback::Start() {
    if (engine::GameObject* icon = moneyIcon.Get()) iconScale_ = icon->transform().LocalScale();
    if (engine::GameObject* layer = figureLayer.Get())
        for (Piece& figure : figures_)
            if (engine::GameObject* o = figure.object.Get()) o->transform().SetParent(&layer->transform(), false);
}

void PlayFeedback::Listen() {
    // The generator may be wired after this object started.
    LevelGenerator* level = generator.Get();
    // LateUpdate calls this every frame; without the comparison each frame would add another
    // handler and a block would be paid out many times over.
    if (!level || listening_ == level) return;
    listening_ = level;
    const engine::Ref<PlayFeedback> self = this;
    const engine::Ref<LevelGenerator> source = level;
    level->OnBlockPaid.Subscribe([self, source](glm::ivec3 cell) {
        PlayFeedback* f = self.Get();
        // A handler left on an earlier generator does nothing once the generator field points
        // elsewhere, and one that outlives this component finds no target.
        if (f && f->generator == source) f->BlockPaid(cell);
    });
}

// Restarts a ring, pops the speed mark and, when presented, sets off the burst, sound and buzz.
// The ring and the pop are set before the headless check, so that state changes either way.
void PlayFeedback::Tap(glm::vec2 canvasPoint) {
    lastTap_ = canvasPoint;
    // A free ring, or else the oldest gives way.
    auto ring = std::find_if(rings_.begin(), rings_.end(), [](const Piece& p) { return p.age < 0.0f; });
    // The greatest age is the ring nearest its end, so taking it over is the least visible loss.
    // An empty pool still gives end, hence the second check.
    if (ring == rings_.end())
        ring = std::max_element(rings_.begin(), rings_.end(), [](const Piece& a, const Piece& b) { return a.age < b.age; });
    if (ring == rings_.end()) return;
    ring->age = 0.0f;
    ring->from = lastTap_;
    speedPop_ = 1.0f;
    // Headless nobody sees, hears or feels it.
    if (!gameObject().world().Presented()) return;
    // The chips' colour when there is no generator or no layer for the row; the burst then also
    // gets an empty figure.
    engine::Color chips{0.62f, 0.5f, 0.38f, 1.0f};
    std::string figure;
    if (const LevelGenerator* level = generator.Get()) {
        const int row = level->GetLastLevel();
        if (const LayerView* layer = level->LayerOfRow(row)) {
            chips = layer->sideColor;
            figure = "+" + level->BlockPay(row).ToString();
        }
    }
    if (TapBurst* shown = burst_.Get()) shown->Burst(lastTap_, chips, figure);
    Korvel::Audio::AudioManager::PlayDefault(TapSound);
    Korvel::Vibrate::VibrateManager::VibratePop();
}

void PlayFeedback::BlockPaid(glm::ivec3 cell) {
    // The block's coins show its pay; it is no reward to announce.
    if (!addedMoney_.empty()) addedMoney_.pop_back();
    const LevelGenerator* level = generator.Get();
    if (!level) return;
    // The centre of the cell, with rows counted up from the bottom of the level. For a level at
    // the origin with a total height of 100, cell (2, 99, 3) gives (2.5, -0.5, 3.5).
    CoinFrom(level->transform().Position() + glm::vec3(static_cast<float>(cell.x) + 0.5f,
                                                       static_cast<float>(cell.y - level->TotalHeight()) + 0.5f,
                                                       static_cast<float>(cell.z) + 0.5f));
}

void PlayFeedback::Added(const Number& amount, bool crystal) {
    (crystal ? addedCrystal_ : addedMoney_).push_back(amount);
}

// Claims up to CoinsPerPurchase free coins and sends them along shallow curves. When the pool runs
// out the rest are left out; flying coins are not taken over.
void PlayFeedback::Spent(const engine::Rect& bought, bool crystal) {
    if (!gameObject().world().Presented()) return;
    engine::GameObject* icon = (crystal ? crystalIcon : moneyIcon).Get();
    const auto* from = icon ? icon->GetComponent<engine::RectTransform>() : nullptr;
    if (!from) return;
    for (int i = 0; i < CoinsPerPurchase; ++i) {
        auto coin = std::find_if(coins_.begin(), coins_.end(), [](const Piece& p) { return p.age < 0.0f; });
        if (coin == coins_.end()) return;
        coin->age = 0.0f;
        // Staggers the coins at 0, 0.07, 0.14 and 0.21 seconds. A delayed coin already has age 0,
        // so its slot is taken while it waits.
        coin->delay = 0.07f * static_cast<float>(i);
        coin->toCounter = false;
        coin->from = from->CanvasRect().Center();
        coin->to = bought.Center();
        const glm::vec2 along = coin->to - coin->from;
        // The middle of the path pushed sideways by 15% of its length, to alternating sides. From
        // (0, 0) to (100, 0) the first coin bends through (50, -15) and the second through (50,
        // 15).
        coin->bend = coin->from + along * 0.5f + glm::vec2(-along.y, along.x) * (i % 2 ? 0.15f : -0.15f);
        // The pool serves both currencies, so the picture is set at each use; SetOff puts the coin
        // back for the same reason.
        if (engine::GameObject* o = coin->object.Get())
            if (auto* image = o->GetComponent<engine::Image>()) image->sprite = crystal ? "crystal" : "coin";
    }
}

// Claims a figure, the oldest if none is free, and fixes its path, size, text and colour once;
// ShowFigures then only moves and fades it.
void PlayFeedback::Rise(const Number& amount, bool crystal) {
    engine::GameObject* icon = (crystal ? crystalIcon : moneyIcon).Get();
    const auto* at = icon ? icon->GetComponent<engine::RectTransform>() : nullptr;
    if (!at) return;
    auto figure = std::find_if(figures_.begin(), figures_.end(), [](const Piece& p) { return p.age < 0.0f; });
    if (figure == figures_.end())
        figure = std::max_element(figures_.begin(), figures_.end(),
                                  [](const Piece& a, const Piece& b) { return a.age < b.age; });
    if (figure == figures_.end()) return;
    figure->age = 0.0f;
    // Under the counter's digits, right of its icon (the experience star
    // stands under the money icon), rising to just under the counter's
    // pill; measured in the counter's own units, so it keeps its size and
    // place beside the counter in a window of any shape.
    // The money icon swells as coins land: measured at its resting size, so
    // a figure does not start out grown into the labels under the counter.
    const float bump = !crystal && iconScale_.y != 0.0f ? at->transform().LocalScale().y / iconScale_.y : 1.0f;
    // Shrinks the swollen rectangle about its centre. At the top of a bump the icon stands at 1.25
    // times its resting scale, so dividing by 1.25 restores the resting size.
    engine::Rect rect = at->CanvasRect();
    const glm::vec2 centre = rect.Center();
    rect.size /= bump;
    rect.min = centre - rect.size * 0.5f;
    const float k = at->CanvasScale().y / bump;
    // With k = 1 and the icon's foot at y = 1000, the figure's middle climbs from 924 to 952 while
    // x stays put.
    figure->from = {rect.Max().x + kFigureGap * k, rect.min.y - kFigureRise.x * k};
    figure->to = {figure->from.x, rect.min.y - kFigureRise.y * k};
    if (engine::GameObject* o = figure->object.Get()) {
        o->transform().SetLocalScale({k, k, 1.0f});
        if (auto* text = o->GetComponent<engine::Text>()) {
            text->text = "+" + amount.ToString();
            text->color = crystal ? engine::Color{0.86f, 0.7f, 1.0f, 1.0f} : engine::Color{1.0f, 0.86f, 0.3f, 1.0f};
        }
    }
}

void PlayFeedback::ShowFigures(float dt) {
    // All increases of one currency in a frame become one figure: 5 and 7 rise as a single 12. The
    // lists are emptied here, so BlockPaid can only withdraw an increase before this runs.
    for (std::vector<Number>* added : {&addedMoney_, &addedCrystal_}) {
        if (added->empty()) continue;
        Number sum;
        for (const Number& n : *added) sum = sum + n;
        Rise(sum, added == &addedCrystal_);
        added->clear();
    }
    for (Piece& figure : figures_) {
        engine::GameObject* o = figure.object.Get();
        if (!o) continue;
        const std::optional<float> life = detail::Age(figure, *o, FigureTime, dt);
        if (!life) continue;
        const float t = *life;
        RectOf(*o).SetAnchoredPosition(figure.from + (figure.to - figure.from) * EaseOut(t));
        // Fully opaque for the first two thirds of its life, then fading evenly: at t = 0.9 the
        // alpha is 0.3.
        if (auto* text = o->GetComponent<engine::Text>()) text->SetAlpha(std::min(1.0f, 3.0f * (1.0f - t)));
    }
}

int PlayFeedback::FiguresShown() const {
    return detail::CountLive(figures_);
}

void PlayFeedback::CoinFrom(glm::vec3 world) {
    // Waiting coins are the newest few: older blocks have long been paid.
    if (waiting_.size() >= static_cast<size_t>(CoinCount)) waiting_.erase(waiting_.begin());
    waiting_.push_back(world);
}

// Projects a world point to the canvas and starts a coin there. A point that cannot be shown is
// given up without taking a coin, and the caller drops it from the queue all the same.
void PlayFeedback::SetOff(glm::vec3 world) {
    const engine::Canvas* canvas = FindCanvas();
    const engine::Camera* view = camera.Get();
    engine::GameObject* icon = moneyIcon.Get();
    if (!canvas || !view || !icon) return;
    const glm::vec2 screen = engine::Canvas::ScreenSize();
    const int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);
    if (w <= 0 || h <= 0) return;
    const glm::vec4 clip = engine::GlRenderer::ViewProjection(*view, w, h) * glm::vec4(world, 1.0f);
    // At or behind the camera plane the division by w would fail or mirror the point onto the
    // screen.
    if (clip.w <= 0.0f) return;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    if (std::abs(ndc.x) > 1.0f || std::abs(ndc.y) > 1.0f) return;
    // Clip space has y up and pixels count from the top, so y is flipped: on a 1000 by 2000
    // screen, (0, 0.5) becomes pixel (500, 500).
    const glm::vec2 pixel{(ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y};
    auto coin = std::find_if(coins_.begin(), coins_.end(), [](const Piece& p) { return p.age < 0.0f; });
    if (coin == coins_.end()) return;
    coin->age = 0.0f;
    coin->delay = 0.0f;
    coin->toCounter = true;
    if (engine::GameObject* o = coin->object.Get())
        if (auto* image = o->GetComponent<engine::Image>()) image->sprite = "coin";
    coin->from = canvas->ScreenToCanvas(pixel);
    const auto* target = icon->GetComponent<engine::RectTransform>();
    // The target is fixed at the start; without a rectangle on the icon the coin plays out where
    // it began.
    coin->to = target ? target->CanvasRect().Center() : coin->from;
    // A curve out to the side first, alternating, so a stream of coins fans.
    const glm::vec2 along = coin->to - coin->from;
    const glm::vec2 side = glm::vec2(-along.y, along.x) * (((coin - coins_.begin()) % 2) ? 0.25f : -0.25f);
    coin->bend = coin->from + along * 0.3f + side;
}

void PlayFeedback::LateUpdate() {
    Listen();
    const float dt = engine::Time::unscaledDeltaTime();
    // Headless: no rings or coins (they take no touches); the speed mark
    // stays, since it lies over the play area while it shows.
    if (gameObject().world().Presented()) {
        int setOff = 0;
        // Stops at the frame's quota or when no coin is free, and keeps the remaining points for
        // later frames. Points off the screen count toward the quota too.
        while (!waiting_.empty() && setOff < CoinsPerFrame &&
               std::any_of(coins_.begin(), coins_.end(), [](const Piece& p) { return p.age < 0.0f; })) {
            SetOff(waiting_.front());
            waiting_.erase(waiting_.begin());
            ++setOff;
        }
        AnimateRings(dt);
        AnimateCoins(dt);
        ShowFigures(dt);
    } else {
        // Nothing is drawn from these lists here, so they are emptied each frame or they would
        // keep growing.
        waiting_.clear();
        addedMoney_.clear();
        addedCrystal_.clear();
    }
    AnimateSpeedMark();
    // Lowered after the mark is drawn, so a tap shows at full pop for one frame; the pop is gone
    // in a fifth of a second.
    speedPop_ = std::max(0.0f, speedPop_ - dt * 5.0f);
}

void PlayFeedback::AnimateRings(float dt) {
    for (Piece& ring : rings_) {
        engine::GameObject* o = ring.object.Get();
        if (!o) continue;
        const std::optional<float> life = detail::Age(ring, *o, RingTime, dt);
        if (!life) continue;
        const float t = *life;
        auto& rt = RectOf(*o);
        rt.SetSizeDelta(glm::vec2(kRingFrom + (kRingTo - kRingFrom) * EaseOut(t)));
        rt.SetAnchoredPosition(ring.from);
        o->GetComponent<engine::Image>()->color = {1.0f, 0.95f, 0.7f, 0.9f * (1.0f - t)};
    }
}

// Does its own ageing instead of using detail::Age, because it has to handle the delay and notice
// the moment a coin lands.
void PlayFeedback::AnimateCoins(float dt) {
    bool landed = false;
    for (Piece& coin : coins_) {
        engine::GameObject* o = coin.object.Get();
        if (!o) continue;
        if (coin.age >= 0.0f && coin.delay > 0.0f) {
            coin.delay -= dt;
            o->SetActive(false);
            continue;
        }
        if (coin.age >= 0.0f) coin.age += dt;
        if (coin.age > CoinTime) {
            coin.age = -1.0f;
            // Purchase coins fly away from the counter, so their arrival must not bump it.
            landed = landed || coin.toCounter;
        }
        o->SetActive(coin.age >= 0.0f);
        if (coin.age < 0.0f) continue;
        // Slow off the block, quick into the counter.
        const float t = coin.age / CoinTime;
        const float s = t * t;
        // A quadratic curve that starts at from, leans toward bend and ends at to. Halfway in time
        // s is 0.25, so the weights are 0.5625, 0.375 and 0.0625.
        const glm::vec2 p = (1 - s) * (1 - s) * coin.from + 2 * s * (1 - s) * coin.bend + s * s * coin.to;
        auto& rt = RectOf(*o);
        rt.SetAnchoredPosition(p);
        // A pop out of the block, then the counter's icon size.
        const float pop = t < 0.15f ? 0.6f + t / 0.15f * 0.6f : 1.2f - 0.4f * (t - 0.15f) / 0.85f;
        rt.SetSizeDelta(glm::vec2(kCoinSize * pop));
    }
    if (landed) iconBump_ = 1.0f;
    if (engine::GameObject* icon = moneyIcon.Get()) {
        // Coins landing together set the bump to 1 rather than adding to it, so the icon does not
        // grow past 1.25 times its resting scale.
        icon->transform().SetLocalScale(iconScale_ * (1.0f + 0.25f * iconBump_));
        iconBump_ = std::max(0.0f, iconBump_ - dt * 6.0f);
    }
}

void PlayFeedback::AnimateSpeedMark() {
    engine::GameObject* mark = speedMark_.Get();
    const TapInput* tap = tapInput.Get();
    if (!mark || !tap) return;
    const bool fast = tap->Timer() > 0.0f;
    mark->SetActive(fast);
    if (!fast) return;
    const engine::Canvas* canvas = FindCanvas();
    auto& rt = RectOf(*mark);
    glm::vec2 at = lastTap_ + kSpeedMarkLift;
    if (canvas) {
        const glm::vec2 half = rt.SizeDelta() * 0.5f, size = canvas->CanvasSize();
        // Keeps the whole mark on the canvas when a tap is near an edge. The inner max keeps the
        // upper limit from falling below the lower one on a canvas smaller than the mark.
        at = glm::clamp(at, half, glm::max(half, size - half));
    }
    rt.SetAnchoredPosition(at);
    mark->transform().SetLocalScale(glm::vec3(1.0f + 0.2f * speedPop_, 1.0f + 0.2f * speedPop_, 1.0f));
    // Fades out over the last fifth of a second of the speed-up.
    const float alpha = std::min(1.0f, tap->Timer() / 0.2f);
    if (engine::Image* back = speedBack_.Get()) back->SetAlpha(0.7f * alpha);
    if (engine::Text* text = speedText_.Get()) {
        // The figure changes with the tuning only; formatting it every frame
        // of a speed-up cost more than the rest of the mark.
        if (text != speedTextFor_.Get() || tap->accelerateTimeMultiplier != speedTextMultiplier_) {
            // The g format drops trailing zeros: 2.0 reads x2 and 1.5 reads x1.5.
            text->text = fmt::format("x{:g}", tap->accelerateTimeMultiplier);
            speedTextFor_ = text;
            speedTextMultiplier_ = tap->accelerateTimeMultiplier;
        }
        text->SetAlpha(alpha);
    }
    if (engine::Image* icon = speedIcon_.Get()) icon->SetAlpha(alpha);
}

int PlayFeedback::RingsShown() const {
    return detail::CountLive(rings_);
}

// Counts purchase coins still waiting out their delay as well, since their age is already 0.
int PlayFeedback::CoinsInFlight() const {
    return detail::CountLive(coins_);
}

bool PlayFeedback::SpeedMarkShown() const {
    const engine::GameObject* mark = speedMark_.Get();
    return mark && mark->ActiveSelf();
}

}  // namespace stratum
