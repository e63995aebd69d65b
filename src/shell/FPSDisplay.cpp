/*
 * Shows a smoothed frame time and rate in the top left corner of the screen. Start sizes the text
 * from the screen, Update feeds the average, and OnGUI draws the label made from it. OnGUI needs a
 * current ImGui frame.
 */
#include "shell/FPSDisplay.h"

#include <imgui.h>

#include <cmath>

#include <fmt/format.h>

#include "engine/app/Device.h"
#include "engine/time/Time.h"

namespace stratum {

void FPSDisplay::Start() {
    const glm::vec2 screen = engine::Device::ScreenSize();
    // Two percent of the height in whole pixels: 960 gives 1920 / 100 = 19.
    const int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y) * 2 / 100;
    rect = {0, 0, w, h};
    style.fontSize = h;
    style.upperLeft = true;
    style.textColor = {0.0f, 0.0f, 0.5f, 1.0f};
}

void FPSDisplay::Update() { deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f; }

std::string FPSDisplay::Label() const {
    // Rounded half away from zero, as the label's number format does.
    const double ms = std::round(static_cast<double>(deltaTime) * 1000.0 * 10.0) / 10.0;
    // Shows 0 fps until a first frame time has come in, rather than dividing by zero.
    const double fps = deltaTime > 0.0f ? std::round(1.0 / static_cast<double>(deltaTime)) : 0.0;
    return fmt::format("{:.1f} ms ({:.0f} fps)", ms, fps);
}

void FPSDisplay::OnGUI() const {
    const std::string label = Label();
    const ImVec2 min(static_cast<float>(rect.x), static_cast<float>(rect.y));
    const ImVec2 max(min.x + static_cast<float>(rect.width), min.y + static_cast<float>(rect.height));
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    draw->PushClipRect(min, max);
    draw->AddText(ImGui::GetFont(), static_cast<float>(style.fontSize), min,
                  ImGui::GetColorU32(ImVec4(style.textColor.r, style.textColor.g, style.textColor.b, style.textColor.a)),
                  label.c_str());
    draw->PopClipRect();
}

}  // namespace stratum
