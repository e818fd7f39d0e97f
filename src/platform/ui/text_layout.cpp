/*
 * Turns UTF-8 text with colour tags into positioned lines. LayoutText decodes and parses the
 * string into coloured characters, then walks them once with a pen, cutting lines at newlines and
 * at the width limit. Both the wrapping and the line widths take their advances from one
 * process-wide measure function, so it has to be installed before layout; a finished layout keeps
 * the positions it was given.
 */
#include "platform/ui/text_layout.h"

#include "platform/core/charconv.h"

namespace qv::ui {
namespace {
AdvanceFn g_measure = nullptr;

// Accepts exactly # plus 6 or 8 hex digits; the end-pointer test rejects a partly parsed number.
// Six digits gain full alpha: #ff0000 becomes 0xff0000ff. On failure `out` is untouched.
bool ParseHexColor(std::string_view s, Color& out) {
    if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
    unsigned v = 0;
    auto r = num::from_chars(s.data() + 1, s.data() + s.size(), v, 16);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    if (s.size() == 7) v = (v << 8) | 0xff;
    out = {float((v >> 24) & 255) / 255.f, float((v >> 16) & 255) / 255.f,
           float((v >> 8) & 255) / 255.f, float(v & 255) / 255.f};
    return true;
}
}  // namespace

void SetTextMeasure(AdvanceFn fn) {
    g_measure = fn;
}

// Decides two things: the fixed advance, and where a line may break without a space.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

float FixedAdvance(char32_t cp, float size) {
    return IsWide(cp) ? size : size * 0.5f;
}
float Advance(char32_t cp, float size) {
    return g_measure ? g_measure(cp, size) : FixedAdvance(cp, size);
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Catches an invalid lead byte or a sequence cut off by the end of the string. The (n ==
        // 0) term keeps a final ASCII byte from counting as cut off.
        if (n < 0 || i + size_t(n) >= s.size() + (n == 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Strips the length bits from the lead byte; each later byte adds six bits. E2 82 AC gives
        // 2, then 0x82, then 0x20AC.
        char32_t cp = n == 0 ? c : n == 1 ? (c & 0x1f) : n == 2 ? (c & 0x0f) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((d & 0xc0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (d & 0x3f);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips only the lead byte, so the byte that broke the sequence is decoded again by
            // itself.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(n) + 1;
    }
    return out;
}

std::vector<TextChar> ParseMarkup(std::string_view utf8, Color base, bool rich) {
    std::u32string s = DecodeUtf8(utf8);
    std::vector<TextChar> out;
    std::vector<Color> stack{base};
    const std::u32string open = U"<color=", close = U"</color>";
    for (size_t i = 0; i < s.size(); ++i) {
        if (rich && s[i] == U'<') {
            // The base colour at the bottom of the stack is never popped, so back() is always
            // valid and a stray closing tag stays as text.
            if (s.compare(i, close.size(), close) == 0 && stack.size() > 1) {
                stack.pop_back();
                i += close.size() - 1;
                continue;
            }
            if (s.compare(i, open.size(), open) == 0) {
                size_t end = s.find(U'>', i);
                if (end != std::u32string::npos) {
                    std::string hex;
                    // Non-ASCII characters become '?', which fails the hex parse and leaves the
                    // tag visible as text.
                    for (size_t k = i + open.size(); k < end; ++k)
                        hex.push_back(s[k] < 128 ? char(s[k]) : '?');
                    Color c;
                    if (ParseHexColor(hex, c)) {
                        stack.push_back(c);
                        i = end;
                        continue;
                    }
                }
            }
        }
        Color c = stack.back();
        c.a *= base.a;
        out.push_back({s[i], c});
    }
    return out;
}

TextLayout LayoutText(std::string_view utf8, float fontSize, float lineSpacing, float maxWidth,
                      Color base, bool rich) {
    TextLayout L;
    L.lineHeight = fontSize * 1.2f * (lineSpacing > 0 ? lineSpacing : 1.f);
    std::vector<TextChar> chars = ParseMarkup(utf8, base, rich);
    TextLine line;
    // Stores the line even when empty, so empty text still has one line and "a\n" has two.
    auto finish = [&](TextLine& ln) {
        // Trailing spaces do not count towards the width.
        float w = 0;
        for (size_t k = 0; k < ln.chars.size(); ++k)
            if (ln.chars[k].cp != U' ') w = ln.x[k] + Advance(ln.chars[k].cp, fontSize);
        ln.width = w;
        if (w > L.width) L.width = w;
        L.lines.push_back(std::move(ln));
        ln = TextLine{};
    };
    float pen = 0;
    size_t lastSpace = SIZE_MAX;  // index in line.chars of the last break chance
    for (const TextChar& tc : chars) {
        if (tc.cp == U'\r') continue;
        if (tc.cp == U'\n') {
            finish(line);
            pen = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        float adv = Advance(tc.cp, fontSize);
        // Spaces never wrap but hang past the edge. The small tolerance absorbs rounding in the
        // summed pen, and the empty-line test gives a character wider than the limit its own line.
        if (maxWidth > 0 && tc.cp != U' ' && pen + adv > maxWidth + 1e-3f && !line.chars.empty()) {
            TextLine rest;
            // With advances of 10 and a width of 50, "ab cdef" overflows at e: c and d move down
            // to 0 and 10, and the pen goes from 50 to 20. A wide character, or a word with no
            // break chance before it, is cut right here instead.
            if (lastSpace != SIZE_MAX && !IsWide(tc.cp)) {
                // Move the word after the last break chance to the next line.
                size_t from = lastSpace + 1;
                float shift = from < line.chars.size() ? line.x[from] : pen;
                for (size_t k = from; k < line.chars.size(); ++k) {
                    rest.chars.push_back(line.chars[k]);
                    rest.x.push_back(line.x[k] - shift);
                }
                line.chars.resize(from);
                line.x.resize(from);
                pen -= shift;
            } else {
                pen = 0;
            }
            finish(line);
            line = std::move(rest);
            // The carried characters all came after the last break chance, so the new line holds
            // none yet.
            lastSpace = SIZE_MAX;
        }
        line.chars.push_back(tc);
        line.x.push_back(pen);
        pen += adv;
        if (tc.cp == U' ' || IsWide(tc.cp)) lastSpace = line.chars.size() - 1;
    }
    finish(line);
    L.height = L.lineHeight * float(L.lines.size());
    return L;
}

}  // namespace qv::ui
