#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cstdint>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct PointerState {
    int id = 0;
    Ref<Component> target;
    glm::vec2 press{0.0f}, last{0.0f};
    double pressTime = 0.0;  // real seconds
    bool dragging = false;
};

// The nodes of one root canvas's tree in draw order (depth first), each
// with the index just past its subtree. Only nodes with a rectangle or a
// canvas at or below them are listed: nothing else can be hit, and removing,
// adding or moving any listed node changes the shape count
// (LayoutEpoch::Structure), which rebuilds the lists. Whether a node is
// shown, lets pointers through or draws is read at each raycast.
struct RaycastNode {
    GameObject* object;
    size_t end;
};
struct CanvasNodes {
    const GameObject* root = nullptr;
    std::vector<RaycastNode> nodes;
};

struct EventState {
    Ref<Component> playArea;
    std::vector<PointerState> pointers;
    uint64_t structure = 0;  // LayoutEpoch::Structure the lists were built at
    std::vector<CanvasNodes> canvases;
};

EventState& State() {
    static EventState state;
    static const bool reset = (World::OnReset().Subscribe([] { State() = {}; }), true);
    (void)reset;
    return state;
}

// Lists `o` and its subtree; false (and nothing listed) when no rectangle
// or canvas lies at or below it.
bool ListNodes(GameObject& o, std::vector<RaycastNode>& nodes) {
    const size_t at = nodes.size();
    nodes.push_back({&o, 0});
    bool laysOut = o.GetComponent<RectTransform>() || o.GetComponent<Canvas>();
    for (Transform* child : o.transform().Children()) laysOut = ListNodes(child->gameObject(), nodes) || laysOut;
    if (!laysOut) {
        nodes.resize(at);
        return false;
    }
    nodes[at].end = nodes.size();
    return true;
}

const std::vector<RaycastNode>& NodesOf(GameObject& root) {
    EventState& s = State();
    if (s.structure != LayoutEpoch::Structure()) {
        s.canvases.clear();
        s.structure = LayoutEpoch::Structure();
    }
    for (const CanvasNodes& c : s.canvases)
        if (c.root == &root) return c.nodes;
    CanvasNodes& added = s.canvases.emplace_back();
    added.root = &root;
    ListNodes(root, added.nodes);
    return added.nodes;
}

// In draw order; the last hit is the top-most. A hidden node or a group that
// lets pointers pass takes its whole subtree with it. Each rectangle's frame
// is the one it keeps (recomputed once after a layout change), which is the
// frame a walk down the tree would hand it.
void Collect(const std::vector<RaycastNode>& nodes, glm::vec2 point, GameObject*& hit) {
    for (size_t i = 0; i < nodes.size();) {
        GameObject& o = *nodes[i].object;
        if (!o.ActiveInHierarchy()) {
            i = nodes[i].end;
            continue;
        }
        if (const auto* group = o.GetComponent<CanvasGroup>(); group && group->Enabled() && !group->blocksRaycasts) {
            i = nodes[i].end;
            continue;
        }
        if (auto* g = o.GetComponent<Graphic>(); g && g->Enabled() && g->raycastTarget)
            if (const auto* rt = o.GetComponent<RectTransform>(); rt && rt->CanvasRect().Contains(point)) hit = &o;
        ++i;
    }
}

// Collect from a canvas's root, with the groups above it taken into account.
void CollectCanvas(GameObject& root, glm::vec2 point, GameObject*& hit) {
    if (const Transform* parent = root.transform().Parent();
        parent && !CanvasGroup::EffectiveBlocksRaycasts(parent->gameObject()))
        return;
    Collect(NodesOf(root), point, hit);
}

// Starts at the object itself and climbs; the first live, enabled handler wins, so a label inside
// a button resolves to the button.
Component* HandlerOf(GameObject* o) {
    for (Transform* t = o ? &o->transform() : nullptr; t; t = t->Parent())
        for (const auto& c : t->gameObject().Components())
            if (c->IsAlive() && c->Enabled() && dynamic_cast<PointerHandler*>(c.get())) return c.get();
    return nullptr;
}

PointerHandler* AsHandler(const Ref<Component>& c) { return c ? dynamic_cast<PointerHandler*>(c.Get()) : nullptr; }

// A press whose release never came (it happened outside the window, or the
// touch was cancelled) ends without a click, so no widget stays held.
void EndLostPress(const PointerState& p) {
    PointerHandler* h = AsHandler(p.target);
    if (!h) return;
    const PointerEventData data{p.id, p.last, p.press, {0, 0}, p.pressTime};
    h->OnPointerUp(data);
    if (p.dragging && p.target) h->OnEndDrag(data);
}

}  // namespace

void EventSystem::SetPlayArea(Component* handler) { State().playArea = handler; }

glm::vec2 EventSystem::ToCanvas(World& world, glm::vec2 pixel) {
    std::vector<Canvas*> canvases = Canvas::RootCanvases(world);
    if (canvases.empty()) return pixel;
    return canvases.front()->ScreenToCanvas(pixel);
}

GameObject* EventSystem::Raycast(World& world, glm::vec2 pixel) {
    GameObject* hit = nullptr;
    for (Canvas* canvas : Canvas::RootCanvases(world)) {
        GameObject* inCanvas = nullptr;
        CollectCanvas(canvas->gameObject(), canvas->ScreenToCanvas(pixel), inCanvas);
        if (inCanvas) hit = inCanvas;
    }
    return hit;
}

void EventSystem::Dispatch(World& world) {
    EventState& s = State();
    for (const PointerEvent& e : Input::PointerEvents()) {
        const glm::vec2 at = ToCanvas(world, e.position);
        auto it = std::find_if(s.pointers.begin(), s.pointers.end(),
                               [&](const PointerState& p) { return p.id == e.pointerId; });
        if (e.phase == PointerPhase::Down) {
            if (it != s.pointers.end()) {
                const PointerState lost = *it;
                s.pointers.erase(it);
                EndLostPress(lost);
            }
            PointerState p;
            p.id = e.pointerId;
            p.press = p.last = at;
            p.pressTime = Time::unscaledTime();
            GameObject* hit = Raycast(world, e.position);
            p.target = hit ? HandlerOf(hit) : s.playArea.Get();
            s.pointers.push_back(p);
            if (auto* h = AsHandler(p.target)) h->OnPointerDown({p.id, at, p.press, {0, 0}, p.pressTime});
            continue;
        }
        if (it == s.pointers.end()) continue;
        PointerState& p = *it;
        PointerHandler* h = AsHandler(p.target);
        if (e.phase == PointerPhase::Move) {
            const glm::vec2 delta = at - p.last;
            if (!p.dragging && glm::length(at - p.press) > DragThreshold) {
                p.dragging = true;
                if (h) h->OnBeginDrag({p.id, at, p.press, delta, p.pressTime});
            }
            if (p.dragging && h) h->OnDrag({p.id, at, p.press, delta, p.pressTime});
            p.last = at;
            continue;
        }
        // Up.
        const PointerEventData data{p.id, at, p.press, at - p.last, p.pressTime};
        const bool wasDragging = p.dragging;
        Ref<Component> target = p.target;
        s.pointers.erase(it);
        if (!h) continue;
        h->OnPointerUp(data);
        if (wasDragging) {
            if (target) h->OnEndDrag(data);
        } else if (target && HandlerOf(Raycast(world, e.position)) == target.Get()) {
            h->OnPointerClick(data);
        } else if (target && target.Get() == s.playArea.Get() && !Raycast(world, e.position)) {
            h->OnPointerClick(data);
        }
    }
}

}  // namespace engine
