#pragma once
// A story page's picture in the reader. A drawn picture (an image file)
// shows as it is; a glyph sprite is drawn as its tile on the picture
// rectangle with the glyph as large as the rectangle allows, in the
// picture's "glyph" text child, instead of the small badge-sized glyph a
// sprite gets on its own.
// Lifetime: stateless. Threading: main thread only.
#include <string>

namespace qv {

class GameObject;

namespace storypicture {

// Shows sprite `path` on `picture` (an Image with a "glyph" Text child).
// An unknown sprite leaves a plain tile and no glyph.
void Show(GameObject* picture, const std::string& path);

// The UTF-8 form of one code point ("" for a value outside Unicode).
std::string Utf8Of(char32_t cp);

}  // namespace storypicture
}  // namespace qv
