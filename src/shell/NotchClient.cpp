/*
 * Fits its RectTransform to the device's safe area once, at Start, by turning pixels into anchors
 * that are shares of the screen. The system description decides whether the top edge is also
 * scaled.
 */
#include "shell/NotchClient.h"

#include <cctype>
#include <charconv>

#include "engine/app/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "shell/NotchManager.h"

namespace Korvel::Notch {

std::optional<int> NotchClient::ApiLevel(std::string_view description) {
    const size_t dash = description.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    // Three characters allow for a two-digit level and a separator: "API-26 (" gives "26 ",
    // trimmed to 26.
    std::string_view digits = description.substr(dash + 1, 3);
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.front()))) digits.remove_prefix(1);
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.back()))) digits.remove_suffix(1);
    if (digits.empty()) return std::nullopt;
    int level = 0;
    const char* end = digits.data() + digits.size();
    // from_chars rejects a leading plus, so it is skipped; leftover characters, as in "2x", give
    // no level.
    auto [ptr, error] = std::from_chars(digits.data() + (digits.front() == '+' ? 1 : 0), end, level);
    if (error != std::errc() || ptr != end) return std::nullopt;
    return level;
}

void NotchClient::Start() {
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::PixelRect area = engine::Device::SafeArea();
    const glm::vec2 screen = engine::Device::ScreenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    const std::optional<int> api = ApiLevel(engine::Device::OperatingSystem());
    // Scales only the top anchor, and only on these two levels.
    const float m = (api == 26 || api == 27) ? NotchManager::Instance().sizeMultiply : 1.0f;
    rect->SetAnchorMin({area.x / screen.x, area.y / screen.y});
    rect->SetAnchorMax({(area.x + area.width) / screen.x, m * (area.y + area.height) / screen.y});
}

}  // namespace Korvel::Notch
