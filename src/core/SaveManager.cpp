// Saved keys on the World's settings store.
#include "core/SaveManager.h"

#include <cstdint>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"

namespace Korvel::Save {

namespace {

constexpr std::string_view kTag = "save";
constexpr std::string_view kKeyCreated = "Ключ создан";
constexpr std::string_view kNoSuchKey = "Такого ключа не существует";
constexpr std::string_view kKeyDeleted = "Ключ удалён";

// The current World's store. A key used with no World has nowhere to go:
// logged, then treated as absent.
engine::SettingsStore* Store() {
    if (engine::World::HasCurrent()) return &engine::World::Current().store();
    engine::Log::Warning(kTag, "no World: saved keys are unavailable");
    return nullptr;
}

}  // namespace

bool SaveManager::isBanSaveRuntime = false;
std::string SaveManager::nameProjectRuntime;
bool SaveManager::isDeleteObject = false;
engine::Event<> SaveManager::beforeSaveNow;
bool SaveManager::preparingSave = false;
// The comma expression discards what Subscribe returns and stores true, so the subscription
// happens as this constant is initialized. It stands after the other fields because statics in one
// source file are initialized in order, so beforeSaveNow exists by then.
const bool SaveManager::resetSubscribed =
    (engine::World::OnReset().Subscribe(&SaveManager::ResetClassState), true);

// Statics outlive a World, so each one goes back to its starting value here. Were isDeleteObject
// left true, the first SaveManager of the next World would destroy its own object in Awake.
void SaveManager::ResetClassState() {
    isBanSaveRuntime = false;
    nameProjectRuntime.clear();
    isDeleteObject = false;
    beforeSaveNow.Clear();
    preparingSave = false;
}

void SaveManager::Awake() {
    // The flag is false only for the first object to start since the last reset. That one sets it
    // and is kept across scene loads, and later ones find it set.
    if (isDeleteObject) {
        engine::Destroy(gameObject());  // at the end of this frame
    } else {
        isDeleteObject = true;
        engine::DontDestroyOnLoad(gameObject());
    }
    // Also for an object that is going away: the latest one to start wins.
    isBanSaveRuntime = isBanSave;
    nameProjectRuntime = nameProject;
}

engine::Event<>& SaveManager::BeforeSaveNow() { return beforeSaveNow; }

bool SaveManager::SaveNow() {
    // A subscriber that calls SaveNow finds the flag set, skips the list and goes straight to the
    // flush. Without this guard the two would call each other without end.
    if (!preparingSave) {
        // Invoke catches what a subscriber throws, so the flag always clears.
        preparingSave = true;
        // Must come before Flush, so that the keys the subscribers set are part of the same write.
        beforeSaveNow.Invoke();
        preparingSave = false;
    }
    auto* store = Store();
    // With no World there is nothing to flush and the result is true; false comes only from a
    // failed Flush.
    return !store || store->Flush();
}

void SaveManager::SetKey(std::string_view key, int value) {
    // Tested before Store(), so a banned write does not log the missing World either.
    if (isBanSaveRuntime) return;
    // Prefix and key are joined with no separator: prefix "game" and key "level" give "gamelevel".
    // The getters, HasKey and DeleteKey build the name the same way and must stay in step with
    // this.
    if (auto* store = Store()) store->SetInt(nameProjectRuntime + std::string(key), value);
}

void SaveManager::SetKey(std::string_view key, float value) {
    if (isBanSaveRuntime) return;
    if (auto* store = Store()) store->SetFloat(nameProjectRuntime + std::string(key), value);
}

void SaveManager::SetKey(std::string_view key, std::string_view value) {
    if (isBanSaveRuntime) return;
    if (auto* store = Store()) store->SetString(nameProjectRuntime + std::string(key), value);
}

void SaveManager::SetBool(std::string_view key, bool value) {
    // Goes through the int overload, which applies the ban and the prefix.
    SetKey(key, value ? 1 : 0);
}

int SaveManager::GetKey(std::string_view key, int defaultValue) {
    auto* store = Store();
    if (!store) return defaultValue;
    // An empty optional means there is no int to read under this name, so a stored 0 is still
    // returned as 0 and not replaced by the default.
    return store->GetInt(nameProjectRuntime + std::string(key)).value_or(defaultValue);
}

float SaveManager::GetKey(std::string_view key, float defaultValue) {
    auto* store = Store();
    if (!store) return defaultValue;
    return store->GetFloat(nameProjectRuntime + std::string(key)).value_or(defaultValue);
}

std::string SaveManager::GetKey(std::string_view key, std::string_view defaultValue) {
    auto* store = Store();
    if (!store) return std::string(defaultValue);
    // The caller gets a string of its own, not a view into the store or into defaultValue.
    if (auto stored = store->GetString(nameProjectRuntime + std::string(key))) return *stored;
    return std::string(defaultValue);
}

bool SaveManager::GetBool(std::string_view key, bool defaultValue) {
    auto* store = Store();
    if (!store) return defaultValue;
    // Reads the optional itself, because absence and a stored -1 both have to lead to the default.
    // With a default of true, a stored 0 still gives false.
    const std::optional<int32_t> stored = store->GetInt(nameProjectRuntime + std::string(key));
    if (!stored || *stored == -1) return defaultValue;
    return *stored == 1;
}

bool SaveManager::HasKey(std::string_view key) {
    auto* store = Store();
    return store && store->HasKey(nameProjectRuntime + std::string(key));
}

void SaveManager::DeleteKey(std::string_view key) {
    if (auto* store = Store()) store->DeleteKey(nameProjectRuntime + std::string(key));
}

const std::string& SaveManager::GetKeyProject() {
    // A reference to the class-wide string: the next Awake or World reset changes what it shows,
    // so copy it to keep the old prefix.
    return nameProjectRuntime;
}

void SaveManager::EditorAddKey(std::string_view key, int value) {
    // Uses this object's nameProject, so GetKey finds the entry only while the prefix in force is
    // the same text.
    if (auto* store = Store()) store->SetInt(nameProject + std::string(key), value);
    engine::Log::Info(kTag, "{}", kKeyCreated);
}

void SaveManager::EditorAddKey(std::string_view key, float value) {
    if (auto* store = Store()) store->SetFloat(nameProject + std::string(key), value);
    engine::Log::Info(kTag, "{}", kKeyCreated);
}

void SaveManager::EditorAddKey(std::string_view key, std::string_view value) {
    if (auto* store = Store()) store->SetString(nameProject + std::string(key), value);
    engine::Log::Info(kTag, "{}", kKeyCreated);
}

void SaveManager::EditorGetKeyAs(std::string_view key, std::optional<TypeOfKey> readAs) const {
    auto* store = Store();
    if (!store) return;
    // Built once, so the existence check and the read below use the same name.
    const std::string stored = nameProject + std::string(key);
    if (!store->HasKey(stored)) {
        engine::Log::Info(kTag, "{}", kNoSuchKey);
        return;
    }
    // Empty when EditorGetKey was called with a type other than int, float or std::string. The
    // check comes after the lookup, so a missing key is still reported for such a type.
    if (!readAs) return;
    switch (*readAs) {
        case TypeOfKey::INTEGER:
            // HasKey accepts a key of any type, so the typed read can still come back empty and
            // needs a fallback.
            engine::Log::Info(kTag, "{}", store->GetInt(stored).value_or(0));
            break;
        case TypeOfKey::FLOAT:
            engine::Log::Info(kTag, "{}", store->GetFloat(stored).value_or(0.0f));
            break;
        case TypeOfKey::STRING:
            engine::Log::Info(kTag, "{}", store->GetString(stored).value_or(std::string()));
            break;
    }
}

void SaveManager::EditorDeleteKey(std::string_view key) {
    auto* store = Store();
    if (!store) return;
    const std::string stored = nameProject + std::string(key);
    // Checked before deleting so that the log can tell a missing key from a deleted one.
    if (!store->HasKey(stored)) {
        engine::Log::Info(kTag, "{}", kNoSuchKey);
        return;
    }
    store->DeleteKey(stored);
    engine::Log::Info(kTag, "{}", kKeyDeleted);
}

}  // namespace Korvel::Save
