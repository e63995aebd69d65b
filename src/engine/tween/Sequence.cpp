#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"

namespace engine {

void Sequence::Grow(double end) {
    if (end > Duration()) SetDuration(end);
}

void Sequence::Place(double start, const TweenPtr& tween) {
    if (!tween) return;
    World::Current().tweens().Adopt(*tween);
    Item item;
    item.start = start;
    item.tween = tween;
    Add(std::move(item));
    Grow(start + tween->Duration());
}

void Sequence::Add(Item item) {
    if (!items_.empty() && item.start < items_.back().start) inOrder_ = false;
    items_.push_back(std::move(item));
}

Sequence& Sequence::Append(const TweenPtr& tween) {
    // Read before Place grows the duration: appending 2 s and then 3 s tweens gives starts 0 and
    // 2, and a following Join also starts at 2.
    lastAppendStart_ = Duration();
    Place(lastAppendStart_, tween);
    return *this;
}

Sequence& Sequence::Join(const TweenPtr& tween) {
    Place(lastAppendStart_, tween);
    return *this;
}

Sequence& Sequence::Insert(float time, const TweenPtr& tween) {
    Place(std::max(0.0, static_cast<double>(time)), tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // Leaves lastAppendStart_ alone, so a Join after a gap still lines up with the tween before
    // it.
    Grow(Duration() + std::max(0.0f, seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(Duration(), std::move(callback));
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    Item item;
    item.start = std::max(0.0, static_cast<double>(time));
    item.callback = std::move(callback);
    const double start = item.start;
    Add(std::move(item));
    Grow(start);
    return *this;
}

void Sequence::Advanced(double /*from*/, double to) {
    // Items in timeline order; equal starts keep the order they were added.
    if (!inOrder_ && order_.size() != items_.size()) {
        order_.resize(items_.size());
        for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
        std::stable_sort(order_.begin(), order_.end(),
                         [&](size_t a, size_t b) { return items_[a].start < items_[b].start; });
    }
    // By index over the items there are now: a callback may add items
    // (visited from the next step on).
    const bool inOrder = inOrder_;
    const size_t count = inOrder ? items_.size() : order_.size();
    for (size_t k = 0; k < count; ++k) {
        if (!IsActive()) return;  // a callback killed the sequence
        Item& item = items_[inOrder ? k : order_[k]];
        if (to < item.start || item.done) continue;
        if (item.callback) {
            item.done = true;
            item.callback();
            continue;
        }
        const double local = to - item.start;
        item.tween->Goto(local);
        if (local >= item.tween->Duration()) item.done = true;
    }
}

void Sequence::Apply(float progress) {
    if (progress < 1.0f) return;  // the timeline itself is driven by Advanced
    for (Item& item : items_)
        if (item.tween) item.tween->Goto(item.tween->Duration());
}

void Sequence::Restarted() {
    // Back to front, so the earliest tween of a shared target sets its start last.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        it->done = false;
        if (it->tween) it->tween->Goto(0.0f);
    }
}

}  // namespace engine
