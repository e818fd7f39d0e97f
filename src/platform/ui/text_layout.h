#pragma once
// Text layout shared by the headless toolkit and the renderer: colour markup
// (<color=#rrggbb>...</color> or #rrggbbaa, nestable), explicit line breaks
// and word wrap, measured by an advance function. Without fonts the advance
// is a fixed share of the font size (half of it, a full one for CJK), so
// layout works headless; the renderer installs the real font metrics.
// Lifetime: the measure function is process-wide. Threading: main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace qv {

struct TextChar {
    char32_t cp = 0;
    Color color;
};

struct TextLine {
    std::vector<TextChar> chars;
    std::vector<float> x;  // pen position of each char from the line start
    float width = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    float lineHeight = 0;
    float width = 0, height = 0;  // extent of the laid-out block
};

namespace ui {
using AdvanceFn = float (*)(char32_t cp, float fontSize);
// Replaces the advance function; nullptr restores the fixed advance.
void SetTextMeasure(AdvanceFn fn);
float Advance(char32_t cp, float fontSize);
float FixedAdvance(char32_t cp, float fontSize);
bool IsWide(char32_t cp);  // CJK and other full-width characters

// UTF-8 to code points; a broken sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view s);
// Parses markup into coloured characters; unknown or malformed tags stay as
// plain text. `base` colours text outside any tag.
std::vector<TextChar> ParseMarkup(std::string_view utf8, Color base, bool rich);
// Lays out text in lines no wider than `maxWidth` (<= 0: no wrap).
TextLayout LayoutText(std::string_view utf8, float fontSize, float lineSpacing, float maxWidth,
                      Color base, bool rich);
}  // namespace ui

}  // namespace qv
