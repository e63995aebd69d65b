// How a mesh is shaded: a shader name, the main colour and named colour
// properties ("_UpColor", "_Emission", "_RimColor") that the shader reads.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {

class Material {
public:
    std::string shader;
    // The main colour (white: the shader's own look untinted).
    Color color{1.0f, 1.0f, 1.0f, 1.0f};

    void SetColor(std::string_view property, const Color& value);
    // Transparent black for a property never set.
    Color GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const;

private:
    std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace engine
