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
    Sequence() : Tween(0.0f) { ease_ = Ease::Linear; }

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
    void Grow(double end);

    std::vector<Item> items_;
    std::vector<size_t> order_;  // items_ by start; rebuilt when items are added
    double lastAppendStart_ = 0.0;
};

using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace engine
