/*
 * Builds the strike out of glowing meshes and leaves all its movement to tweens, so nothing here
 * runs per frame. Create makes a root object and hangs the bolt, its wider glow, the flash ball
 * and the sparks under it in local space. Each part comes from Glowing; the bolt, glow and flash
 * then go through FadeOut, while the sparks shrink to nothing instead.
 */
#include "abilities/LightningEffect.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"

namespace stratum {

namespace {

constexpr engine::Color kBoltCore{0.92f, 0.95f, 1.0f, 1.0f};
constexpr engine::Color kBoltGlow{0.55f, 0.70f, 1.0f, 1.0f};
constexpr engine::Color kSpark{1.0f, 0.92f, 0.55f, 1.0f};

// Drawn on its own with a glow that the fade turns down.
engine::GameObject& Glowing(const char* name, engine::Transform& parent, std::shared_ptr<engine::Mesh> mesh,
                            const engine::Color& glow) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    object.AddComponent<engine::MeshFilter>().SetMesh(std::move(mesh));
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.material.SetColor("_Emission", glow);
    renderer.castShadows = false;
    return object;
}

// Multiplies the emission by a factor that runs from 1 to 0, then hides the object. Pass the same
// glow the object was created with, or its brightness jumps when the tween starts.
void FadeOut(engine::GameObject& object, const engine::Color& glow) {
    const engine::Ref<engine::MeshRenderer> renderer = object.GetComponent<engine::MeshRenderer>();
    // The callbacks hold Refs and test them, since the object may be destroyed before the tween
    // ends.
    const engine::Ref<engine::GameObject> ref = &object;
    auto fade = engine::Tweens::Float(1.0f, 0.0f, LightningEffect::FadeTime, [renderer, glow](float k) {
        if (engine::MeshRenderer* r = renderer.Get())
            r->material.SetColor("_Emission", {glow.r * k, glow.g * k, glow.b * k, 1.0f});
    });
    fade->SetTarget(&object);
    fade->OnComplete([ref] {
        if (ref) ref->SetActive(false);
    });
}

}  // namespace

engine::GameObject& LightningEffect::Create(engine::Transform* parent) {
    engine::GameObject& root = engine::GameObject::Create("Lightning", parent);
    // Each strike zigzags its own way, without touching the game's seeded
    // generator (a strike must not change what the diggers do next).
    static std::uint32_t strikes = 0;
    // The counter lasts across calls and is raised before use, so successive strikes get different
    // seeds; the unsigned product may wrap harmlessly.
    std::minstd_rand jitter(++strikes * 2654435761u);
    std::uniform_real_distribution<float> side(-1.0f, 1.0f);

    const glm::vec3 landing{0.5f, 1.0f, 0.5f};
    engine::MeshBuilder core("Bolt"), glow("Bolt glow");
    glm::vec3 point = landing + glm::vec3(side(jitter) * 1.5f, BoltHeight, side(jitter) * 1.5f);
    const int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        glm::vec3 next = landing + glm::vec3(0.0f, BoltHeight * (1.0f - t), 0.0f);
        // Offsets are taken from the vertical axis and do not add up. Their reach narrows from
        // about 1.02 at step 1 to 0.18 at step 11, and the last step has none, so the bolt ends
        // exactly on the landing point.
        if (i < steps) next += glm::vec3(side(jitter), 0.0f, side(jitter)) * (1.1f - t);
        core.AddBeam(point, next, 0.09f, kBoltCore);
        glow.AddBeam(point, next, 0.22f, kBoltGlow);
        if (i == 5) {
            // One fork off to the side.
            const glm::vec3 fork = point + glm::vec3(side(jitter) * 2.0f, -2.6f, side(jitter) * 2.0f);
            core.AddBeam(point, fork, 0.06f, kBoltCore);
        }
        point = next;
    }
    FadeOut(Glowing("Bolt", root.transform(), core.Build(), {1.4f, 1.4f, 1.5f, 1.0f}), {1.4f, 1.4f, 1.5f, 1.0f});
    FadeOut(Glowing("Bolt glow", root.transform(), glow.Build(), {0.5f, 0.65f, 1.0f, 1.0f}),
            {0.5f, 0.65f, 1.0f, 1.0f});

    // The flash where it lands: a ball that swells and fades.
    engine::MeshBuilder flash("Flash");
    // Built around its own origin, so that scaling swells it evenly about the landing point.
    flash.AddBall({0.0f, 0.0f, 0.0f}, 0.45f, {1.0f, 1.0f, 0.9f, 1.0f});
    engine::GameObject& ball = Glowing("Flash", root.transform(), flash.Build(), {1.2f, 1.1f, 0.8f, 1.0f});
    ball.transform().SetLocalPosition(landing);
    engine::Tweens::Scale(ball.transform(), glm::vec3(2.4f), FadeTime);
    FadeOut(ball, {1.2f, 1.1f, 0.8f, 1.0f});

    // Sparks thrown up and out, shrinking as they fly.
    engine::MeshBuilder sparkMesh("Spark");
    sparkMesh.AddBox({0, 0, 0}, {0.08f, 0.08f, 0.08f}, kSpark);
    const auto spark = sparkMesh.Build();
    for (int i = 0; i < 10; ++i) {
        // Ten directions 36 degrees apart, each turned by up to one radian either way.
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 10.0f + side(jitter);
        engine::GameObject& s = Glowing("Spark", root.transform(), spark, {1.0f, 0.8f, 0.3f, 1.0f});
        s.transform().SetLocalPosition(landing);
        const glm::vec3 to = landing + glm::vec3(std::cos(a) * 1.1f, 0.6f + side(jitter), std::sin(a) * 1.1f);
        engine::Tweens::LocalMove(s.transform(), to, 0.5f);
        // Reaching zero size is what hides a spark. This takes 0.5 seconds, longer than FadeTime,
        // so the root has to live at least that long.
        engine::Tweens::Scale(s.transform(), glm::vec3(0.0f), 0.5f);
    }
    return root;
}

}  // namespace stratum
