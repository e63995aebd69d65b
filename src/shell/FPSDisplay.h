// The smoothed frame time, drawn with Dear ImGui as one label at the screen's
// top while the developer overlay is shown.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace stratum {

class FPSDisplay : public engine::Component {
public:
    float deltaTime = 0.0f;  // seconds, smoothed
    // Set on the first frame from the screen: pixels, origin top-left.
    struct Style {
        int fontSize = 0;
        bool upperLeft = true;
        engine::Color textColor{0.0f, 0.0f, 0.5f, 1.0f};
    } style;
    struct {
        int x = 0, y = 0, width = 0, height = 0;
    } rect;

    void Start() override;
    void Update() override;

    // "16.7 ms (60 fps)".
    std::string Label() const;
    // Draws the label; call inside the overlay's Dear ImGui frame.
    void OnGUI() const;
};

}  // namespace stratum
