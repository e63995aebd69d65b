// Named colour properties of a material.
#include "engine/render/Material.h"

namespace engine {

void Material::SetColor(std::string_view property, const Color& value) {
    // The map compares with std::less<>, so the string_view is looked up directly and a
    // std::string is built only when a new property goes in.
    auto it = colors_.find(property);
    if (it != colors_.end()) {
        it->second = value;
    } else {
        colors_.emplace(std::string(property), value);
    }
}

Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    // HasColor tells an unset property from a stored transparent black.
    return it != colors_.end() ? it->second : Color{0.0f, 0.0f, 0.0f, 0.0f};
}

bool Material::HasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }

}  // namespace engine
