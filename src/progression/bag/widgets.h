#pragma once
// Small helpers the hero screens share to fill their widgets: texts, images,
// visibility and clicks on objects found by path under a root. A missing
// object or widget is skipped.
// Threading: main thread only.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace qv::wid {

// go itself for an empty path, else the child at path.
GameObject* At(GameObject* go, std::string_view path);
void Text(GameObject* go, std::string_view path, const std::string& text);
void TextColor(GameObject* go, std::string_view path, const Color& c);
void Sprite(GameObject* go, std::string_view path, const std::string& sprite);
void Show(GameObject* go, std::string_view path, bool on);
enum class Sound { none, button, page };
// Replaces the click handler of the button at path (adding the button); the
// click plays the interface's button sound (or the page sound) first.
void OnClick(GameObject* go, std::string_view path, std::function<void()> fn,
             Sound sound = Sound::button);
void ClearClick(GameObject* go, std::string_view path);
// "#rrggbbaa" as a colour (white when malformed).
Color Hex(std::string_view s);
// A screen laid out for the whole 1080 x 1920 canvas, shown inside a smaller
// page: centred in it at the largest scale that fits; the page's own
// placeholder children are hidden.
void FitScreenInto(GameObject* screen, GameObject* page);
// The icon cell of a table as a sprite path (as given, or under "UI/").
std::string Icon(const std::string& cell);

}  // namespace qv::wid
