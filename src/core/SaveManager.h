// Saved keys: the game's only way into the settings store. Puts the project
// prefix before every key, stores booleans as integers, and can be told to
// write nothing at all for a run.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {
class SettingsStore;
}

namespace Korvel::Save {

// Type of the key the debug panel looks at.
enum class TypeOfKey { INTEGER = 0, FLOAT = 1, STRING = 2 };

// A scene component with a one-object rule of its own: the first one to
// start lives for the whole run (kept across scene loads); every later one
// removes its object at the end of the frame. Every one that starts, removed
// ones included, makes its nameProject the prefix in force and its isBanSave
// the switch in force.
//
// The class-wide operations may be called from anywhere; the stored key is
// the prefix in force followed directly by the logical key. Before the first
// object has started the prefix is empty, so the store must be configured
// before any key is used: that is why this component's start-up runs first.
// Main thread only.
class SaveManager : public engine::Component {
public:
    // Debug panel: type of the key to look at.
    TypeOfKey enKeyType = TypeOfKey::INTEGER;
    // Designer switch: when true, nothing is written during the run.
    bool isBanSave = false;
    // The switch in force (copied from isBanSave at start-up).
    static bool isBanSaveRuntime;
    // Designer-set key prefix.
    std::string nameProject;
    // Debug panel: key to look at and value to write.
    std::string key;
    std::string value;

    // Every other component may read or write keys in its own Awake, so this
    // one must take the prefix first: the lowest order awakens first at scene
    // start.
    int ExecutionOrder() const override { return -1000; }
    void Awake() override;

    // Writes under the prefixed key; dropped while isBanSaveRuntime is set.
    // A bool is stored as the integer 1 or 0. Only an exact bool picks the
    // bool form, so SetKey("k", "text") stores the string "text" and a double
    // does not compile (say 1.5f).
    static void SetKey(std::string_view key, int value);
    static void SetKey(std::string_view key, float value);
    static void SetKey(std::string_view key, std::string_view value);
    template <std::same_as<bool> Bool>
    static void SetKey(std::string_view key, Bool value) {
        SetBool(key, value);
    }

    // The type of the default picks the read. Never blocked. A key that is
    // absent or holds another type gives the default. A bool reads the stored
    // integer: 1 is true, -1 gives the default, any other integer is false.
    static int GetKey(std::string_view key, int defaultValue);
    static float GetKey(std::string_view key, float defaultValue);
    static std::string GetKey(std::string_view key, std::string_view defaultValue);
    template <std::same_as<bool> Bool>
    static bool GetKey(std::string_view key, Bool defaultValue) {
        return GetBool(key, defaultValue);
    }

    // Writes every changed key to the disk now, synced, and waits for it:
    // for what the player was just paid or found, so that a kill a moment
    // later cannot take it back and nothing reports it before it is kept.
    // False when the write failed (the store logs it and keeps the changes).
    // Runs BeforeSaveNow first.
    static bool SaveNow();
    // Run by every SaveNow before it writes, in subscription order: for a
    // component that hands its state to the keys at a pace of its own (the
    // level's dug state, once a frame), so that the synced write never holds
    // what that state paid for without the state itself. Subscribers only
    // set keys; a SaveNow called from one writes without running the list
    // again. Emptied when a World is torn down; a subscriber that goes
    // earlier unsubscribes.
    static engine::Event<>& BeforeSaveNow();

    // Whether the prefixed key exists, of any type.
    static bool HasKey(std::string_view key);
    // Removes the prefixed key; works with the ban switch on.
    static void DeleteKey(std::string_view key);
    // The prefix in force.
    static const std::string& GetKeyProject();

    // Debug operations: on this object's own nameProject (not the prefix in
    // force), ignoring the ban switch; each reports through the debug log.
    // Writes nameProject + key and logs "Ключ создан".
    void EditorAddKey(std::string_view key, int value);
    void EditorAddKey(std::string_view key, float value);
    void EditorAddKey(std::string_view key, std::string_view value);
    template <std::same_as<bool> Bool>
    void EditorAddKey(std::string_view key, Bool value) = delete;
    // Logs "Такого ключа не существует" when nameProject + key is absent,
    // else the stored value read as T (int, float or std::string; nothing is
    // logged for another T). A value of another type reads as 0 or "".
    template <typename T>
    void EditorGetKey(std::string_view key) const {
        EditorGetKeyAs(key, ReadAs<T>());
    }
    // Logs "Такого ключа не существует" when absent, else deletes it and
    // logs "Ключ удалён".
    void EditorDeleteKey(std::string_view key);

private:
    template <typename T>
    static constexpr std::optional<TypeOfKey> ReadAs() {
        if constexpr (std::same_as<T, int>)
            return TypeOfKey::INTEGER;
        else if constexpr (std::same_as<T, float>)
            return TypeOfKey::FLOAT;
        else if constexpr (std::same_as<T, std::string>)
            return TypeOfKey::STRING;
        else
            return std::nullopt;
    }

    // Back to the state of a fresh run; runs whenever a World is torn down.
    static void ResetClassState();
    static void SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key, bool defaultValue);
    void EditorGetKeyAs(std::string_view key, std::optional<TypeOfKey> readAs) const;

    // The prefix in force (copied from nameProject at start-up).
    static std::string nameProjectRuntime;
    // Set once the first object has started.
    static bool isDeleteObject;
    static engine::Event<> beforeSaveNow;
    // Set while beforeSaveNow runs.
    static bool preparingSave;
    // Whatever uses this class links its source, whose start-up subscribes
    // the reset, so it is in place before any class-wide field can change.
    static const bool resetSubscribed;
};

}  // namespace Korvel::Save
