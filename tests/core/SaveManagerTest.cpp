// Saved keys: the prefix, the encodings, the ban switch, the one-object rule
// and the debug operations, on the World's in-memory store.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/SaveManager.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/SqliteBackend.h"
#include "support/ScratchDir.h"

namespace Korvel::Save {
namespace {

// The overload a value picks: only an exact bool is a bool, a string literal
// is a string, and a double is refused rather than silently narrowed.
template <typename V>
concept Settable = requires(V v) {
    // V is tried as a variable, so const char* is checked as a pointer and not as an array. The
    // call is only type-checked and never runs, so no World is needed here.
    SaveManager::SetKey("k", v);
};
static_assert(Settable<int> && Settable<float> && Settable<bool> && Settable<const char*> &&
              Settable<std::string>);
// Passing a double variable to SetKey does not compile; a caller has to hand over a float, as in
// 2.5f.
static_assert(!Settable<double>);
// The default's type picks the return type. A literal default gives back a std::string, so the
// result owns its characters and does not point into the caller's text.
static_assert(std::is_same_v<decltype(SaveManager::GetKey("k", "text")), std::string>);
static_assert(std::is_same_v<decltype(SaveManager::GetKey("k", true)), bool>);
static_assert(std::is_same_v<decltype(SaveManager::GetKey("k", 0)), int>);
static_assert(std::is_same_v<decltype(SaveManager::GetKey("k", 0.0f)), float>);

// A component that reads a key in its own Awake, as the managers do.
struct EarlyReader : engine::Component {
    void Awake() override { prefixSeen = SaveManager::GetKeyProject(); }
    // Differs from the empty prefix, so an Awake that never ran cannot pass for one that ran too
    // early.
    std::string prefixSeen = "(not awakened)";
};

// Every case gets its own World, and with it an empty store, an empty prefix and the ban switched
// off.
class SaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetCapture([this](engine::LogLevel, std::string_view tag, std::string_view message) {
            // Other tags are left out because the cases compare the whole list exactly. The text
            // is copied, since the message is only a view.
            if (tag == "save") logged.emplace_back(message);
        });
    }
    // The capture holds this fixture's address and must go before the members do. The list logged
    // is destroyed before world, so a message sent while the World comes down would otherwise
    // reach a dead vector.
    void TearDown() override { engine::Log::SetCapture({}); }

    // Designer fields are set before the object starts up.
    SaveManager& Start(std::string nameProject, bool isBanSave = false) {
        auto& object = engine::GameObject::Create("SaveManager");
        // Switched off before the component is added, so Awake waits for SetActive(true) and finds
        // both fields filled in.
        object.SetActive(false);
        auto& manager = object.AddComponent<SaveManager>();
        manager.nameProject = std::move(nameProject);
        manager.isBanSave = isBanSave;
        object.SetActive(true);
        // The first manager in a World lives on. One from a second call is removed at the end of
        // the frame, so its reference must not be used after the next Step.
        return manager;
    }
    engine::SettingsStore& store() { return world.store(); }

    engine::World world;
    std::vector<std::string> logged;
};

TEST(SaveManagerPrefixTest, KeysAreStoredUnderThePrefixInForce) {
    struct Case {
        std::string prefix;
        std::string storedKey;
    };
    // The prefix is joined to the key as it stands, with no separator added: the underscore in the
    // second stored key comes from the prefix itself.
    for (const Case& c : {Case{"", "CountWorkers"}, Case{"Stratum_", "Stratum_CountWorkers"}}) {
        SCOPED_TRACE(c.storedKey);
        engine::World caseWorld;  // fresh class-wide state per case
        auto& object = engine::GameObject::Create("SaveManager");
        object.SetActive(false);
        object.AddComponent<SaveManager>().nameProject = c.prefix;
        object.SetActive(true);

        SaveManager::SetKey("CountWorkers", 3);
        EXPECT_EQ(caseWorld.store().GetInt(c.storedKey), 3);
        // One entry in all, so the value was not also written under the bare key.
        EXPECT_EQ(caseWorld.store().Count(), 1u);
        EXPECT_EQ(SaveManager::GetKey("CountWorkers", 0), 3);
        EXPECT_TRUE(SaveManager::HasKey("CountWorkers"));
        EXPECT_EQ(SaveManager::GetKeyProject(), c.prefix);
        SaveManager::DeleteKey("CountWorkers");
        EXPECT_FALSE(caseWorld.store().HasKey(c.storedKey));
    }
}

// What BeforeSaveNow's subscribers set is in the same synced write; one that
// saves again from inside writes without running the list twice; the next
// World starts with the list empty.
TEST(SaveManagerSaveNowTest, TheListRunsFirstOnceAndGoesWithTheWorld) {
    // Declared outside the inner block, so the directory outlives the World whose store has a file
    // open in it.
    stratum::testing::ScratchDir dir("save-now-list");
    const std::string file = dir.File("settings.db");
    {
        engine::World saving;
        // The store is swapped before the first SetKey, so each key of this case goes to the file
        // and not to the in-memory store.
        saving.SetStore(engine::SettingsStore::OpenFile(file));
        auto& object = engine::GameObject::Create("SaveManager");
        object.SetActive(false);
        object.AddComponent<SaveManager>().nameProject = "P";
        object.SetActive(true);
        int runs = 0;
        SaveManager::BeforeSaveNow().Subscribe([&runs] {
            ++runs;
            SaveManager::SetKey("Dug", runs);
            // The nested call must not run the list again, or this subscriber would call itself
            // without end. It still writes.
            SaveManager::SaveNow();
        });
        SaveManager::SetKey("Money", 7);
        ASSERT_TRUE(SaveManager::SaveNow());
        EXPECT_EQ(runs, 1);
        // Read while the World is still alive, so the rows found are the work of SaveNow and not
        // of anything done at shutdown.
        const auto onDisk = engine::SqliteBackend::ReadFile(file);
        ASSERT_TRUE(onDisk.has_value());
        // A map makes the comparison independent of row order. PDug is 1 because the subscriber
        // ran once and before the write: run after it, the key would be absent, and run twice it
        // would be 2.
        const std::map<std::string, engine::SettingsValue> written(onDisk->begin(), onDisk->end());
        EXPECT_EQ(written, (std::map<std::string, engine::SettingsValue>{{"PDug", int32_t{1}}, {"PMoney", int32_t{7}}}));
        // The guard against nesting is lifted once a save is over, so a second outer call runs the
        // list again and takes runs from 1 to 2.
        ASSERT_TRUE(SaveManager::SaveNow());
        EXPECT_EQ(runs, 2) << "every SaveNow";
    }
    engine::World next;
    EXPECT_EQ(SaveManager::BeforeSaveNow().Count(), 0u);
}

TEST(SaveManagerStartUpTest, BeforeAnyObjectStartsKeysHaveNoPrefixAndAFreshWorldStartsClean) {
    {
        engine::World first;
        SaveManager::SetKey("Early", 1);
        EXPECT_TRUE(first.store().HasKey("Early"));
        auto& object = engine::GameObject::Create("SaveManager");
        object.SetActive(false);
        auto& manager = object.AddComponent<SaveManager>();
        manager.nameProject = "P_";
        manager.isBanSave = true;
        object.SetActive(true);
        // Both class-wide values must really have been changed here, or the checks in the second
        // World would prove nothing.
        ASSERT_EQ(SaveManager::GetKeyProject(), "P_");
        ASSERT_TRUE(SaveManager::isBanSaveRuntime);
    }
    engine::World second;
    EXPECT_EQ(SaveManager::GetKeyProject(), "");
    EXPECT_FALSE(SaveManager::isBanSaveRuntime);
    SaveManager::SetKey("Late", 2);
    // Found under the bare name, which shows at once that neither the old prefix nor the old ban
    // is in force.
    EXPECT_EQ(second.store().GetInt("Late"), 2);
    // The first object of the new World is the one that lives.
    auto& object = engine::GameObject::Create("SaveManager");
    object.AddComponent<SaveManager>();
    // A duplicate manager would be removed at the end of this frame. Surviving it shows that the
    // first World's manager is no longer counted as the one that lives.
    second.Step(0.1);
    EXPECT_TRUE(object.IsAlive());
}

TEST_F(SaveManagerTest, EachTypeRoundTripsAndAnAbsentOrOtherTypedKeyGivesTheDefault) {
    Start("P_");
    SaveManager::SetKey("Int", 7);
    SaveManager::SetKey("Float", 2.5f);
    SaveManager::SetKey("String", std::string("text"));
    SaveManager::SetKey("Bool", true);
    EXPECT_EQ(SaveManager::GetKey("Int", 0), 7);
    EXPECT_EQ(SaveManager::GetKey("Float", 0.0f), 2.5f);
    EXPECT_EQ(SaveManager::GetKey("String", "none"), "text");
    EXPECT_TRUE(SaveManager::GetKey("Bool", false));

    EXPECT_EQ(SaveManager::GetKey("Missing", -4), -4);
    EXPECT_EQ(SaveManager::GetKey("Missing", 1.5f), 1.5f);
    EXPECT_EQ(SaveManager::GetKey("Missing", "fallback"), "fallback");
    // The key holds 2.5, yet the answer is the default 9 and not a converted 2. The type has to
    // match exactly, and the same goes for reading the int 7 as a float.
    EXPECT_EQ(SaveManager::GetKey("Float", 9), 9) << "a float key is not read as an int";
    EXPECT_EQ(SaveManager::GetKey("Int", 9.0f), 9.0f);
    EXPECT_EQ(SaveManager::GetKey("Int", "s"), "s");
}

// C++ prefers turning a const char* into bool over building a std::string from it. Without an
// overload that takes the literal first, "text" would be stored as the integer 1.
TEST_F(SaveManagerTest, AStringLiteralIsStoredAsAStringNotABool) {
    Start("P_");
    SaveManager::SetKey("Name", "text");
    EXPECT_EQ(store().GetString("P_Name"), "text");
    EXPECT_FALSE(store().GetInt("P_Name").has_value());
    EXPECT_EQ(SaveManager::GetKey("Name", "fallback"), "text");
}

TEST_F(SaveManagerTest, BoolsAreStoredAsOneAndZero) {
    Start("P_");
    SaveManager::SetKey("On", true);
    SaveManager::SetKey("Off", false);
    // Bools share the integer type in the store, so a bool key and an int key of the same name are
    // the same entry.
    EXPECT_EQ(store().GetInt("P_On"), 1);
    EXPECT_EQ(store().GetInt("P_Off"), 0);
}

TEST_F(SaveManagerTest, BoolsReadBackFromTheStoredInteger) {
    Start("P_");
    struct Case {
        const char* name;
        std::optional<int> stored;  // nullopt: absent
        bool defaultValue;
        bool expected;
    };
    // Of these stored numbers only 1 reads as true; 0, 2 and -2 read as false even when the
    // default is true. A stored -1 gives the default back, so it cannot be told from an absent
    // key.
    const Case cases[] = {
        {"one is true", 1, false, true},
        {"zero is false", 0, true, false},
        {"two is false", 2, true, false},
        {"minus two is false", -2, true, false},
        {"minus one gives the default true", -1, true, true},
        {"minus one gives the default false", -1, false, false},
        {"absent gives the default true", std::nullopt, true, true},
        {"absent gives the default false", std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the last row stored; otherwise the absent rows would read the -1 left by the
        // row before them.
        store().DeleteKey("P_Flag");
        if (c.stored) store().SetInt("P_Flag", *c.stored);
        EXPECT_EQ(SaveManager::GetKey("Flag", c.defaultValue), c.expected);
    }
    // Converted to an integer this would be 1 and read as true. Asking with both defaults shows
    // that the value is not used.
    store().SetFloat("P_Flag", 1.0f);
    EXPECT_TRUE(SaveManager::GetKey("Flag", true)) << "a float under a bool key reads as absent";
    EXPECT_FALSE(SaveManager::GetKey("Flag", false));
}

TEST_F(SaveManagerTest, WithTheBanSwitchOnWritesAreDroppedButDeletesAndReadsWork) {
    // Written straight to the store with the prefix spelled out, because SetKey would drop these
    // values once the ban is on.
    store().SetInt("P_Int", 1);
    store().SetFloat("P_Float", 1.0f);
    store().SetString("P_String", "old");
    store().SetInt("P_Bool", 0);
    Start("P_", /*isBanSave=*/true);
    ASSERT_TRUE(SaveManager::isBanSaveRuntime);
    // Comparing the whole content catches a changed value as well as a new key such as Fresh.
    const auto before = store().Entries();

    SaveManager::SetKey("Int", 2);
    SaveManager::SetKey("Float", 2.0f);
    SaveManager::SetKey("String", "new");
    SaveManager::SetKey("Bool", true);
    SaveManager::SetKey("Fresh", 5);
    EXPECT_EQ(store().Entries(), before);
    EXPECT_EQ(SaveManager::GetKey("Int", 0), 1);
    EXPECT_EQ(SaveManager::GetKey("String", ""), "old");

    SaveManager::DeleteKey("Int");
    EXPECT_FALSE(store().HasKey("P_Int"));
    EXPECT_FALSE(SaveManager::HasKey("Int"));
}

TEST_F(SaveManagerTest, SaveManagerAwakensBeforeTheSceneComponentsThatReadKeys) {
    EarlyReader* reader = nullptr;
    world.RegisterScene("Main", [&reader](engine::SceneSteps& steps) {
        steps.Add([&reader] {
            // Made first, so only the execution order puts the prefix first.
            reader = &engine::GameObject::Create("reader").AddComponent<EarlyReader>();
            auto& manager = engine::GameObject::Create("SaveManager").AddComponent<SaveManager>();
            // Here the field is set after AddComponent on an active object, unlike in Start. That
            // works because objects made in a scene step awaken only after the step's code has
            // run.
            manager.nameProject = "P_";
        });
    });
    world.LoadScene("Main");
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->prefixSeen, "P_");
}

TEST_F(SaveManagerTest, ALaterObjectSetsThePrefixAndRemovesItsOwnObjectAtTheEndOfTheFrame) {
    world.RegisterScene("Boot", [](engine::SceneSteps& steps) {
        steps.Add(
            [] { engine::GameObject::Create("SaveManager").AddComponent<SaveManager>().nameProject = "A_"; });
    });
    world.RegisterScene("Main", [](engine::SceneSteps& steps) {
        steps.Add([] {
            auto& manager = engine::GameObject::Create("SaveManager").AddComponent<SaveManager>();
            manager.nameProject = "B_";
            manager.isBanSave = true;
        });
    });
    world.LoadScene("Boot");
    SaveManager* first = engine::FindObjectOfType<SaveManager>();
    ASSERT_NE(first, nullptr);
    // A Ref turns false when its object is destroyed, so it can still be asked after the Step,
    // when a raw pointer might dangle.
    engine::Ref<SaveManager> firstRef = first;
    EXPECT_EQ(SaveManager::GetKeyProject(), "A_");

    world.LoadScene("Main");
    auto managers = world.FindObjectsOfType<SaveManager>();
    ASSERT_EQ(managers.size(), 2u) << "the later one stays until the end of the frame";
    // The order of the found managers is not relied on: whichever is not the first one is the
    // newcomer.
    engine::Ref<SaveManager> secondRef = managers[0] == first ? managers[1] : managers[0];
    EXPECT_EQ(SaveManager::GetKeyProject(), "B_");
    EXPECT_TRUE(SaveManager::isBanSaveRuntime);

    world.Step(0.1);
    EXPECT_FALSE(secondRef) << "removed at the end of the frame";
    EXPECT_TRUE(firstRef) << "the first one survives the scene load";
    EXPECT_EQ(world.FindObjectsOfType<SaveManager>().size(), 1u);
    EXPECT_EQ(SaveManager::GetKeyProject(), "B_") << "the removed one's prefix stays in force";

    // The ban came from the second object and outlives it just as its prefix does, so it has to be
    // lifted before SetKey can write.
    SaveManager::isBanSaveRuntime = false;
    SaveManager::SetKey("CountWorkers", 4);
    EXPECT_EQ(store().GetInt("B_CountWorkers"), 4);
    EXPECT_FALSE(store().HasKey("A_CountWorkers"));
}

TEST_F(SaveManagerTest, DebugOperationsUseTheObjectsOwnPrefixIgnoreTheBanAndLog) {
    SaveManager& own = Start("A_");
    Start("B_", /*isBanSave=*/true);  // now the prefix in force is B_ and writes are banned
    // Lets the second object be removed. The first lives on with A_ in its own field while B_
    // stays in force.
    world.Step(0.1);
    ASSERT_TRUE(own.IsAlive());

    // SetKey would drop this value now, and would otherwise aim at B_Count. The debug call writes
    // A_Count all the same.
    own.EditorAddKey("Count", 5);
    own.EditorAddKey("Ratio", 2.5f);
    own.EditorAddKey("Title", "Deep");
    EXPECT_EQ(store().GetInt("A_Count"), 5);
    EXPECT_EQ(store().GetFloat("A_Ratio"), 2.5f);
    EXPECT_EQ(store().GetString("A_Title"), "Deep");
    EXPECT_FALSE(store().HasKey("B_Count"));
    EXPECT_EQ(logged, (std::vector<std::string>{"Ключ создан", "Ключ создан", "Ключ создан"}));

    logged.clear();
    own.EditorGetKey<int>("Count");
    own.EditorGetKey<float>("Ratio");
    own.EditorGetKey<std::string>("Title");
    own.EditorGetKey<bool>("Count");  // another type: nothing
    own.EditorGetKey<int>("Missing");
    // Five calls give four messages: the bool request finds Count holding an int and stays silent,
    // while a key that does not exist is reported.
    EXPECT_EQ(logged, (std::vector<std::string>{"5", "2.5", "Deep", "Такого ключа не существует"}));

    logged.clear();
    own.EditorDeleteKey("Missing");
    own.EditorDeleteKey("Count");
    EXPECT_FALSE(store().HasKey("A_Count"));
    EXPECT_EQ(logged, (std::vector<std::string>{"Такого ключа не существует", "Ключ удалён"}));
}

}  // namespace
}  // namespace Korvel::Save
