// The procedural digger and its dust puff.
#include "diggers/DiggerModel.h"

#include <array>
#include <string>

#include <glm/vec3.hpp>

#include "diggers/Digger.h"
#include "diggers/DiggerPose.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"

namespace stratum {

namespace {

using engine::Color;
using MeshPtr = std::shared_ptr<engine::Mesh>;

// These colours are passed into the mesh builders, and the meshes are shared, so changing one
// recolours every digger or puff; Piece sets no colour of its own.
constexpr Color kSkin{0.96f, 0.78f, 0.62f, 1.0f};
constexpr Color kShirt{0.93f, 0.55f, 0.20f, 1.0f};
constexpr Color kOveralls{0.22f, 0.40f, 0.72f, 1.0f};
constexpr Color kTrousers{0.20f, 0.28f, 0.45f, 1.0f};
constexpr Color kBoot{0.30f, 0.20f, 0.12f, 1.0f};
constexpr Color kEye{0.12f, 0.10f, 0.10f, 1.0f};
constexpr Color kWood{0.55f, 0.37f, 0.20f, 1.0f};
constexpr Color kSteel{0.62f, 0.65f, 0.70f, 1.0f};
constexpr Color kDustColor{0.80f, 0.70f, 0.55f, 1.0f};

// Heights in world units above the feet; the figure is about 0.7 tall.
constexpr float kHipHeight = 0.24f;
// The heights stack: hips at 0.24, neck at 0.24 + 0.26 = 0.50, crown at 0.50 + 0.18 = 0.68.
// LegMesh has its own literal sizes, so a new hip height needs new leg boxes too.
constexpr float kTorsoHeight = 0.26f;
constexpr float kHeadSize = 0.18f;

// The origin is the hip line, with the box rising from y = 0 to kTorsoHeight. The shirt band and
// belt are slightly wider than the overalls, so their sides stand out instead of coinciding with
// the box.
MeshPtr TorsoMesh() {
    engine::MeshBuilder b("DiggerBody");
    b.AddBox({0.0f, kTorsoHeight * 0.5f, 0.0f}, {0.26f, kTorsoHeight, 0.17f}, kOveralls);
    b.AddBox({0.0f, kTorsoHeight - 0.05f, 0.0f}, {0.27f, 0.10f, 0.175f}, kShirt);
    b.AddBox({0.0f, 0.03f, 0.0f}, {0.27f, 0.03f, 0.18f}, kBoot);  // belt
    return b.Build();
}

// The origin is the neck, so the head rests on the torso without an offset. The face is on +z, the
// way the character looks: the eyes are centred on the front plane at 0.09, and the nose starts
// there and reaches 0.12.
MeshPtr HeadMesh() {
    engine::MeshBuilder b("DiggerHead");
    b.AddBox({0.0f, kHeadSize * 0.5f, 0.0f}, {kHeadSize, kHeadSize, kHeadSize}, kSkin);
    b.AddBox({-0.04f, 0.10f, kHeadSize * 0.5f}, {0.03f, 0.03f, 0.01f}, kEye);
    b.AddBox({0.04f, 0.10f, kHeadSize * 0.5f}, {0.03f, 0.03f, 0.01f}, kEye);
    b.AddBox({0.0f, 0.06f, kHeadSize * 0.5f + 0.015f}, {0.035f, 0.035f, 0.03f}, {0.92f, 0.66f, 0.52f, 1.0f});
    return b.Build();
}

// The origin is the shoulder and the arm hangs along -y, because DiggerPose rotates the limb about
// its origin. The fist overlaps the sleeve's lower end at -0.185, which leaves no gap.
MeshPtr ArmMesh() {
    engine::MeshBuilder b("DiggerArm");
    b.AddBox({0.0f, -0.09f, 0.0f}, {0.07f, 0.19f, 0.07f}, kShirt);
    b.AddBall({0.0f, -0.2f, 0.0f}, 0.04f, kSkin);
    return b.Build();
}

MeshPtr PickArmMesh() {
    engine::MeshBuilder b("DiggerPickArm");
    b.AddBox({0.0f, -0.09f, 0.0f}, {0.07f, 0.19f, 0.07f}, kShirt);
    b.AddBall({0.0f, -0.2f, 0.0f}, 0.04f, kSkin);
    // The handle points forward out of the fist; the head crosses its end.
    b.AddBox({0.0f, -0.2f, 0.12f}, {0.03f, 0.03f, 0.3f}, kWood);
    // Two four-sided spikes meet with their wide ends at fist height, y = -0.2: this one narrows
    // upward to -0.1, the next one downward to -0.3.
    b.AddPrism({0.0f, -0.2f, 0.27f}, 0.025f, 0.0f, 0.1f, 4, kSteel);
    b.AddPrism({0.0f, -0.3f, 0.27f}, 0.0f, 0.025f, 0.1f, 4, kSteel);
    return b.Build();
}

// The origin is the hip joint. The boot's sole lies at -0.215 - 0.025 = -0.24, exactly kHipHeight
// below it, which puts the soles at the character's origin when the leg is at rest.
MeshPtr LegMesh() {
    engine::MeshBuilder b("DiggerLeg");
    b.AddBox({0.0f, -0.1f, 0.0f}, {0.09f, 0.2f, 0.1f}, kTrousers);
    b.AddBox({0.0f, -0.215f, 0.02f}, {0.1f, 0.05f, 0.14f}, kBoot);
    return b.Build();
}

// Hats sit on the top of the head (their origin).
MeshPtr LampHelmetMesh() {
    engine::MeshBuilder b("HatLampHelmet");
    b.AddPrism({0.0f, -0.02f, 0.0f}, 0.125f, 0.125f, 0.02f, 10, {0.95f, 0.80f, 0.15f, 1.0f});
    b.AddPrism({0.0f, 0.0f, 0.0f}, 0.11f, 0.07f, 0.07f, 10, {0.98f, 0.85f, 0.20f, 1.0f});
    b.AddBox({0.0f, 0.035f, 0.105f}, {0.06f, 0.045f, 0.03f}, {0.25f, 0.25f, 0.25f, 1.0f});
    // The lens reaches z = 0.127, just past the lamp housing's front at 0.12; any further back and
    // the housing would hide it.
    b.AddBox({0.0f, 0.035f, 0.122f}, {0.045f, 0.032f, 0.01f}, {1.0f, 0.98f, 0.75f, 1.0f});
    return b.Build();
}

MeshPtr StrawHatMesh() {
    engine::MeshBuilder b("HatStraw");
    b.AddPrism({0.0f, -0.01f, 0.0f}, 0.18f, 0.17f, 0.015f, 12, {0.93f, 0.82f, 0.50f, 1.0f});
    b.AddPrism({0.0f, 0.0f, 0.0f}, 0.095f, 0.08f, 0.07f, 12, {0.90f, 0.78f, 0.45f, 1.0f});
    // The ribbon's radius is a little larger than the crown's at the same height, otherwise the
    // straw would cover it.
    b.AddPrism({0.0f, 0.0f, 0.0f}, 0.097f, 0.095f, 0.02f, 12, {0.70f, 0.18f, 0.15f, 1.0f});
    return b.Build();
}

MeshPtr FurHatMesh() {
    engine::MeshBuilder b("HatFur");
    b.AddPrism({0.0f, -0.03f, 0.0f}, 0.12f, 0.105f, 0.1f, 10, {0.45f, 0.30f, 0.18f, 1.0f});
    b.AddPrism({0.0f, -0.035f, 0.0f}, 0.125f, 0.125f, 0.035f, 10, {0.92f, 0.90f, 0.86f, 1.0f});
    // The ear flaps hang below the hat's origin, from -0.045 to -0.135, along the sides of the
    // head, whose half width is 0.09.
    b.AddBox({-0.1f, -0.09f, 0.0f}, {0.03f, 0.09f, 0.1f}, {0.92f, 0.90f, 0.86f, 1.0f});
    b.AddBox({0.1f, -0.09f, 0.0f}, {0.03f, 0.09f, 0.1f}, {0.92f, 0.90f, 0.86f, 1.0f});
    return b.Build();
}

MeshPtr FireHelmetMesh() {
    engine::MeshBuilder b("HatFireHelmet");
    b.AddPrism({0.0f, -0.01f, 0.0f}, 0.115f, 0.06f, 0.09f, 10, {0.85f, 0.12f, 0.10f, 1.0f});
    // The brim extends toward -z, over the back of the neck, while the badge sits on the +z side
    // above the face.
    b.AddBox({0.0f, -0.005f, -0.11f}, {0.2f, 0.018f, 0.1f}, {0.80f, 0.10f, 0.08f, 1.0f});
    b.AddBox({0.0f, 0.04f, 0.1f}, {0.05f, 0.06f, 0.02f}, {0.95f, 0.78f, 0.20f, 1.0f});
    return b.Build();
}

MeshPtr CrystalCrownMesh() {
    engine::MeshBuilder b("HatCrystalCrown");
    b.AddPrism({0.0f, -0.01f, 0.0f}, 0.1f, 0.1f, 0.04f, 8, {0.95f, 0.78f, 0.25f, 1.0f});
    // Five points 72 degrees apart on a circle of radius 0.08, the first facing forward. Their y
    // of 0.03 is the top of the band (-0.01 + 0.04), so the spikes stand on it.
    const std::array<glm::vec3, 5> spikes{{{0.0f, 0.03f, 0.08f},
                                           {0.076f, 0.03f, 0.025f},
                                           {0.047f, 0.03f, -0.065f},
                                           {-0.047f, 0.03f, -0.065f},
                                           {-0.076f, 0.03f, 0.025f}}};
    for (const glm::vec3& spike : spikes) b.AddPrism(spike, 0.025f, 0.0f, 0.08f, 4, {0.45f, 0.90f, 0.95f, 1.0f});
    return b.Build();
}

MeshPtr DustMesh() {
    engine::MeshBuilder b("DustPuff");
    b.AddBall({0.0f, 0.0f, 0.0f}, 0.35f, kDustColor);
    return b.Build();
}

// The values index the mesh array in Shared, so both must keep the same order. Hats take 5 to 9,
// which makes kDust 10 and kPartCount 11. Raising HatCount without adding a mesh before the dust
// would give the new hat the dust ball and leave kDust pointing at an empty entry.
enum Part { kTorso, kHead, kArm, kPickArm, kLeg, kFirstHat, kDust = kFirstHat + DiggerModel::HatCount, kPartCount };

// Meshes are shared by every digger (and every puff): each is built once.
const MeshPtr& Shared(int part) {
    // The first call for any part builds all of them; later calls only index the array.
    static const std::array<MeshPtr, kPartCount> meshes{
        TorsoMesh(),    HeadMesh(),      ArmMesh(),     PickArmMesh(),      LegMesh(),  LampHelmetMesh(),
        StrawHatMesh(), FurHatMesh(),    FireHelmetMesh(), CrystalCrownMesh(), DustMesh()};
    return meshes[static_cast<size_t>(part)];
}

// `at` is the joint's place in the parent's space. Since each mesh has its origin at that joint,
// turning the piece's transform swings it about the joint.
engine::GameObject& Piece(const char* name, engine::Transform& parent, int mesh, const glm::vec3& at) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    object.transform().SetLocalPosition(at);
    object.AddComponent<engine::MeshFilter>().SetMesh(Shared(mesh));
    object.AddComponent<engine::MeshRenderer>();
    return object;
}

}  // namespace

engine::AnimatorController DiggerModel::Controller() {
    engine::AnimatorController controller;
    controller.states = {
        engine::AnimatorState::Looping(WalkState, 0.5f, std::string(Digger::WalkingSpeedParameter)),
        engine::AnimatorState::Looping(ClimbState, 0.6f, std::string(Digger::WalkingSpeedParameter)),
        engine::AnimatorState::Looping(DigState, 1.0f, std::string(Digger::DiggingSpeedParameter)),
        engine::AnimatorState::Looping(StairsState, 0.5f, std::string(Digger::WalkingSpeedParameter)),
    };
    controller.defaultState = WalkState;
    // The position in this array is the "stateIndex" value, so the order must follow Digger's
    // StateWalking, StateClimbing, StateDigging and StateStairs (0 to 3). DiggerPose compares the
    // same state names to choose a pose.
    const char* const byIndex[] = {WalkState, ClimbState, DigState, StairsState};
    for (int i = 0; i < 4; ++i)
        controller.transitions.push_back(engine::AnimatorTransition::FromAny(
            byIndex[i], {engine::AnimatorCondition::Equals(std::string(Digger::StateIndexParameter), i)}));
    return controller;
}

engine::GameObject& DiggerModel::Create(engine::Transform* parent) {
    engine::GameObject& root = engine::GameObject::Create("Digger", parent);
    engine::Transform& t = root.transform();

    // Head and arms are children of the body and follow its bob; the legs hang from the root, so
    // the bob does not lift the feet.
    engine::GameObject& body = Piece("Body", t, kTorso, {0.0f, kHipHeight, 0.0f});
    engine::GameObject& head = Piece("Head", body.transform(), kHead, {0.0f, kTorsoHeight, 0.0f});
    // At x = 0.165 the arm's inner side, 0.035 closer in, just meets the torso's side at 0.13.
    engine::GameObject& leftArm = Piece("LeftArm", body.transform(), kArm, {-0.165f, kTorsoHeight - 0.03f, 0.0f});
    engine::GameObject& rightArm =
        Piece("RightArm", body.transform(), kPickArm, {0.165f, kTorsoHeight - 0.03f, 0.0f});
    engine::GameObject& leftLeg = Piece("LeftLeg", t, kLeg, {-0.065f, kHipHeight, 0.0f});
    engine::GameObject& rightLeg = Piece("RightLeg", t, kLeg, {0.065f, kHipHeight, 0.0f});

    // Names, meshes and the lists filled below share one hat order; changing it changes which
    // story level wears which hat.
    static const char* const hatNames[HatCount] = {"HatLampHelmet", "HatStraw", "HatFur", "HatFireHelmet",
                                                   "HatCrystalCrown"};
    std::array<engine::GameObject*, HatCount> hats{};
    for (int i = 0; i < HatCount; ++i) {
        hats[static_cast<size_t>(i)] = &Piece(hatNames[i], head.transform(), kFirstHat + i, {0.0f, kHeadSize, 0.0f});
        hats[static_cast<size_t>(i)]->SetActive(false);
    }

    auto& animator = root.AddComponent<engine::Animator>(Controller());
    animator.SetPosesOnly(true);  // read by DiggerPose alone
    auto& digger = root.AddComponent<Digger>();
    digger.animator = &animator;
    digger.digEffect = DigEffect;
    for (engine::GameObject* hat : hats) {
        digger.hatsEndlessLevel.hats.emplace_back(hat);
        // Each story level gets a list with a single hat, so index 2 holds just the fur hat, while
        // the endless list collects all five.
        digger.levels.push_back({{engine::Ref<engine::GameObject>(hat)}});
    }

    // DiggerPose records each limb's rest position and rotation the first time it applies a pose,
    // so the pieces must already be in place by then. The head is not handed over because the body
    // carries it.
    auto& pose = root.AddComponent<DiggerPose>();
    pose.animator = &animator;
    pose.body = &body;
    pose.leftArm = &leftArm;
    pose.rightArm = &rightArm;
    pose.leftLeg = &leftLeg;
    pose.rightLeg = &rightLeg;
    return root;
}

engine::GameObject& DiggerModel::DigEffect(engine::Transform* parent) {
    engine::GameObject& puff = engine::GameObject::Create("DigEffect", parent);
    puff.AddComponent<engine::MeshFilter>().SetMesh(Shared(kDust));
    puff.AddComponent<engine::MeshRenderer>().castShadows = false;
    engine::Transform& t = puff.transform();
    // With the ball's radius of 0.35, the puff starts about 0.1 wide in radius, swells to about
    // 0.53 at scale 1.5 and shrinks to nothing, 0.12 + 0.45 = 0.57 game seconds in all.
    t.SetLocalScale(glm::vec3(0.3f));

    const engine::SequencePtr life = engine::Tweens::Sequence();
    life->SetTarget(&puff);
    life->Append(engine::Tweens::Scale(t, glm::vec3(1.5f), PuffGrowTime));
    life->Append(engine::Tweens::Scale(t, glm::vec3(0.0f), PuffFadeTime));
    // The callback holds a Ref rather than the object itself, because the puff may be destroyed
    // before the sequence completes; Get() then yields null and nothing is destroyed twice.
    const engine::Ref<engine::GameObject> self = &puff;
    life->OnComplete([self] {
        if (engine::GameObject* object = self.Get()) engine::Destroy(*object);
    });
    return puff;
}

}  // namespace stratum
