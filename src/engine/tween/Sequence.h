// A timeline of tweens, intervals and callbacks, played as one tween.
// Append puts an item after everything so far, Join runs it alongside the
// last appended item, Insert places it at a time. Callbacks run when the
// timeline passes their position, at every loop.
#pragma once

#include <functional>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() : Tween(0.0f) {
        ease_ = Ease::Linear;
        items_.reserve(4);  // most sequences: one allocation for all their items
    }

    Sequence& Append(const TweenPtr& tween);
    Sequence& Join(const TweenPtr& tween);
    Sequence& Insert(float time, const TweenPtr& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

protected:
    void Apply(float progress) override;
    void Advanced(double from, double to) override;
    void Restarted() override;

private:
    struct Item {
        double start = 0.0;
        TweenPtr tween;                  // or
        std::function<void()> callback;  // fired once per loop
        bool done = false;
    };
    void Place(double start, const TweenPtr& tween);
    void Add(Item item);
    void Grow(double end);

    std::vector<Item> items_;  // in the order they were added
    // items_ by start, built only once an item starts before one added
    // earlier; until then the added order is the timeline order.
    std::vector<size_t> order_;
    bool inOrder_ = true;
    double lastAppendStart_ = 0.0;
};

using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace engine
