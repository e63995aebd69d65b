/*
 * Keeps the text size and reduced motion in the save store and hands them to the UI preferences.
 * The setters write to both places; Awake only reads the store and applies it.
 */
#include "screens/StoredPreferences.h"

#include <algorithm>

#include "core/SaveManager.h"
#include "engine/ui/UiPreferences.h"

namespace stratum {
namespace {

using Korvel::Save::SaveManager;

bool Offered(int percent) {
    return std::find(StoredPreferences::TextSizes.begin(), StoredPreferences::TextSizes.end(), percent) !=
           StoredPreferences::TextSizes.end();
}

}  // namespace

int StoredPreferences::TextSizePercent() {
    const int percent = SaveManager::GetKey(TextSizeKey, 100);
    return Offered(percent) ? percent : 100;
}

// A size not offered, such as 110, is saved as 100. The UI takes a factor: 125 percent becomes
// 1.25.
void StoredPreferences::SetTextSizePercent(int percent) {
    if (!Offered(percent)) percent = 100;
    SaveManager::SetKey(TextSizeKey, percent);
    engine::UiPreferences::SetTextScale(static_cast<float>(percent) / 100.0f);
}

int StoredPreferences::NextTextSize() {
    const auto at = std::find(TextSizes.begin(), TextSizes.end(), TextSizePercent());
    // `at` is never the end, because TextSizePercent returns only offered sizes; this relies on
    // 100 staying in TextSizes.
    return at + 1 == TextSizes.end() ? TextSizes.front() : *(at + 1);
}

bool StoredPreferences::ReducedMotion() { return SaveManager::GetKey(ReducedMotionKey, false); }

void StoredPreferences::SetReducedMotion(bool reduced) {
    SaveManager::SetKey(ReducedMotionKey, reduced);
    engine::UiPreferences::SetReducedMotion(reduced);
}

void StoredPreferences::Awake() {
    engine::UiPreferences::SetTextScale(static_cast<float>(TextSizePercent()) / 100.0f);
    engine::UiPreferences::SetReducedMotion(ReducedMotion());
}

}  // namespace stratum
