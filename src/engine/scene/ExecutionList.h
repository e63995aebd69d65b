// Components in execution order (ExecutionOrder, then creation), as the frame
// loop visits them. Each one's sort key is kept beside it, so a component is
// found by binary search without touching it, and a removed one leaves a hole
// that still sorts; holes are squeezed out once they are half the list.
// Removing k components thus costs O(k log n) amortised, not a pass over the
// list.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Component;

// Drops the null entries of `values` and the keys kept beside them, in order:
// the squeeze of a list that leaves holes where entries went.
template <typename Value, typename Key>
void SqueezeHoles(std::vector<Value>& values, std::vector<Key>& keys) {
    size_t kept = 0;
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i]) {
            values[kept] = std::move(values[i]);
            keys[kept] = keys[i];
            ++kept;
        }
    values.resize(kept);
    keys.resize(kept);
}

class ExecutionList {
public:
    struct Key {
        int order;
        uint64_t id;
        bool operator<(const Key& o) const { return order != o.order ? order < o.order : id < o.id; }
    };

    // After every entry with the same or an earlier key.
    void Insert(Key key, Component* component) {
        const auto at = std::upper_bound(keys_.begin(), keys_.end(), key);
        components_.insert(components_.begin() + (at - keys_.begin()), component);
        keys_.insert(at, key);
    }
    // False when it is not listed.
    bool Remove(Key key, const Component* component) {
        auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
        for (; at != keys_.end() && !(key < *at); ++at) {
            Component*& slot = components_[static_cast<size_t>(at - keys_.begin())];
            if (slot != component) continue;
            slot = nullptr;
            if (++holes_ * 2 > keys_.size()) Squeeze();
            return true;
        }
        return false;
    }
    // The listed components, in order, without holes.
    void CopyTo(std::vector<Component*>& out) const {
        if (holes_ == 0) {
            out.assign(components_.begin(), components_.end());
            return;
        }
        out.clear();
        for (Component* c : components_)
            if (c) out.push_back(c);
    }
    // Takes every component out, in order (holes dropped), leaving the list empty.
    std::vector<Component*> TakeAll() {
        std::vector<Component*> out;
        CopyTo(out);
        keys_.clear();
        components_.clear();
        holes_ = 0;
        return out;
    }
    const std::vector<Component*>& Components() const { return components_; }  // holes are null
    size_t Size() const { return keys_.size() - holes_; }
    bool Empty() const { return Size() == 0; }

private:
    void Squeeze() {
        SqueezeHoles(components_, keys_);
        holes_ = 0;
    }

    std::vector<Key> keys_;
    std::vector<Component*> components_;
    size_t holes_ = 0;
};

}  // namespace engine
