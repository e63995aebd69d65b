/*
 * Breaks a text into lines and finds the size it is shown at. ShownFontSize tries sizes through
 * Fits, which lays the text out with Lines at that size and checks the result against the
 * rectangle. The lines are views, not copies, so they must not outlive the string they point into.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Text.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiPreferences.h"

namespace engine {
namespace {

bool Fits(const Text& text, const UiAtlas& atlas, float width, float height, float size) {
    const std::vector<std::string_view> lines = TextLayout::Lines(text, atlas, width, size);
    if (atlas.LineHeight() * size / UiAtlas::BakeSize * static_cast<float>(lines.size()) > height) return false;
    // Lines leaves a word that is too wide whole, and does not break at spaces without wrapping,
    // so each width is checked.
    for (std::string_view line : lines)
        if (atlas.MeasureLine(line, size, text.bold) > width) return false;
    return true;
}

}  // namespace

std::vector<std::string_view> TextLayout::Lines(const Text& text, const UiAtlas& atlas, float width,
                                                float fontSize) {
    std::vector<std::string_view> lines;
    std::string_view all = text.text.Get();
    size_t start = 0;
    // The <= gives an empty text one empty line, and a text ending in '\n' an empty last one.
    while (start <= all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(start, end - start);
        if (text.wrap && width > 0) {
            while (atlas.MeasureLine(line, fontSize, text.bold) > width) {
                size_t cut = line.size();
                while (cut > 0) {
                    cut = line.rfind(' ', cut - 1);
                    if (cut == std::string_view::npos) break;
                    if (atlas.MeasureLine(line.substr(0, cut), fontSize, text.bold) <= width) break;
                }
                // No part ending at a space fits, so the rest stays on one line, however wide.
                if (cut == std::string_view::npos || cut == 0) break;
                lines.push_back(line.substr(0, cut));
                line = line.substr(cut + 1);
            }
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

float TextLayout::ShownFontSize(const Text& text, const UiAtlas& atlas, float width, float height) {
    const float base = text.fontSize;
    const float wanted = base * UiPreferences::TextScale();
    if (wanted <= base || text.text->empty() || !atlas.HasFonts()) return base;
    if (Fits(text, atlas, width, height, wanted)) return wanted;
    // The largest size that fits, to a fiftieth of the base size: wrapping
    // makes the fit a step function of the size, so search rather than solve.
    float lo = base, hi = wanted;
    if (!Fits(text, atlas, width, height, lo)) return base;
    // lo fits and hi does not throughout. From 48 to 72 the gap halves from 24 to 0.75, below
    // 0.96, in five steps.
    while (hi - lo > base * 0.02f) {
        const float mid = 0.5f * (lo + hi);
        (Fits(text, atlas, width, height, mid) ? lo : hi) = mid;
    }
    return lo;
}

}  // namespace engine
