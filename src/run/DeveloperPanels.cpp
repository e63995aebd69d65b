/*
 * Draws the developer's ImGui windows: one with frame timing and render counters, one that edits
 * the scene's saved keys and lists the settings store. Draw places the frame-rate labels first,
 * because their height decides where the windows start, then reads its figures afresh from the
 * world, the renderer and the clock. The text typed into the saved-keys fields is kept between
 * calls in static buffers inside Draw.
 */
#include "run/DeveloperPanels.h"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <variant>

#include <fmt/format.h>

#include "core/SaveManager.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/Time.h"
#include "shell/FPSDisplay.h"

namespace stratum {
namespace {

// The type is part of the text, so an int 1 and a string "1" can be told apart. The last line
// throws for anything but a string, so a type added to the variant needs its own branch before it.
std::string ValueText(const engine::SettingsValue& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) return fmt::format("int {}", *i);
    if (const auto* f = std::get_if<float>(&value)) return fmt::format("float {}", *f);
    return fmt::format("string \"{}\"", std::get<std::string>(value));
}

}  // namespace

void DeveloperPanels::Draw(engine::World& world, const engine::SdlPlatform& platform) {
    // The panels start below the frame-time label, which spans the top edge.
    float top = 10.0f;
    for (const FPSDisplay* display : world.FindObjectsOfType<FPSDisplay>()) {
        display->OnGUI();
        // Keeps the lowest edge seen: a label at y 0 with height 40 moves the windows to 46, and
        // without a label they stay at 10.
        top = std::max(top, static_cast<float>(display->rect.y + display->rect.height) + 6.0f);
    }
    const engine::RenderStats& stats = platform.renderer().Stats();
    // The position counts on first use only, so a window the developer has dragged stays where it
    // was put.
    ImGui::SetNextWindowPos({10, top}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Frame");
    const float dt = engine::Time::unscaledDeltaTime();
    // The delta is in seconds: 0.02 shows as 20.00 ms (50 fps). A zero delta shows 0 fps instead
    // of dividing by zero.
    ImGui::Text("%.2f ms (%.0f fps)", dt * 1000.0f, dt > 0 ? 1.0f / dt : 0.0f);
    ImGui::Text("time scale %.2f", engine::Time::timeScale());
    ImGui::Text("%d draw calls, %d triangles", stats.drawCalls, stats.triangles);
    ImGui::Text("submission %.3f ms, %d batched models", stats.submitMilliseconds, stats.batchedRenderers);
    ImGui::Text("%zu objects", world.ObjectCount());
    ImGui::End();

    ImGui::SetNextWindowPos({10, top + 140}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({420, 420}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Saved keys");
    auto* saves = world.FindObjectOfType<Korvel::Save::SaveManager>();
    if (saves) {
        // Static because ImGui edits these buffers in place and the typed text must last from
        // frame to frame.
        static char key[256] = "";
        static char value[256] = "";
        static int type = 0;
        ImGui::InputText("key", key, sizeof key);
        ImGui::InputText("value", value, sizeof value);
        // The index order must match the tests on `type` below. The literal's own terminator
        // supplies the second zero that ends the list.
        ImGui::Combo("type", &type, "int\0float\0string\0");
        // The saved-keys object's own operations: they log what they did.
        if (ImGui::Button("Add")) {
            // The casts pick the overload, and with it the stored type. Text that does not start
            // with a number is stored as 0.
            if (type == 0) saves->EditorAddKey(key, std::atoi(value));
            if (type == 1) saves->EditorAddKey(key, static_cast<float>(std::atof(value)));
            if (type == 2) saves->EditorAddKey(key, std::string_view(value));
        }
        ImGui::SameLine();
        if (ImGui::Button("Get")) {
            if (type == 0) saves->EditorGetKey<int>(key);
            if (type == 1) saves->EditorGetKey<float>(key);
            if (type == 2) saves->EditorGetKey<std::string>(key);
        }
        ImGui::SameLine();
        if (ImGui::Button("Delete")) saves->EditorDeleteKey(key);
    } else {
        ImGui::TextUnformatted("no saved-keys object in the scene");
    }
    ImGui::Separator();
    // Names and values go through %s, so a percent sign in them is not read as a format.
    for (const auto& [name, stored] : world.store().Entries()) ImGui::Text("%s = %s", name.c_str(), ValueText(stored).c_str());
    ImGui::End();
}

}  // namespace stratum
