#pragma once
// The resource store: content addressed by a path without extension, such as
// "db/hero" (a byte resource), "Prefabs/Hero/hero" (an object template),
// "UI/icons/coin" (a sprite) or "Sounds/hit" (an audio clip).
//
// A path resolves to the first file found under the resource folders:
//   PATH.bytes                 byte resource (scrambled tables)
//   PATH.prefab.pack           object template, packed (platform/core/packed_json.h)
//   PATH.prefab.json           object template
//   PATH.scene.pack            scene, packed
//   PATH.scene.json            scene
// Each folder is searched for every form before the next folder, so a packed
// file that the build wrote wins over the plain file it was made from.
//   PATH.png / PATH.sprite.json sprite
//   PATH.wav / PATH.ogg        audio clip
// Lifetime: one store per process; loaded items are cached until Unload()
// releases what nobody references. Threading: main thread only (the scene
// loader reads through it on the main thread, spread over frames).
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

using Json = nlohmann::ordered_json;

enum class ResKind { None, Bytes, Template, Scene, Sprite, Clip };

// A parsed object template (or scene): its data tree.
struct TemplateRes {
    std::string path;
    Json data;
};

struct SpriteRes {
    std::string path;
    std::string file;  // image file on disk, empty for a plain coloured sprite
    float width = 64, height = 64;
    uint32_t color = 0xffffffff;  // RGBA tint of a generated sprite
    // A generated sprite drawn as a glyph of the icon font on a rounded tile
    // of `color` (0: a plain tile); "icon" in the data is its hex code point.
    char32_t icon = 0;
    uint32_t iconColor = 0xffffffff;  // RGBA of the glyph
    // False: the glyph alone, without its tile (a hand, a mark over a picture);
    // the glyph then takes the image's colour and fades with it.
    bool tile = true;
};

struct ClipRes {
    std::string path;
    std::string file;
};

class Resources {
  public:
    static Resources& Get();

    // Folders searched in order; the resource dir and Assets/Game/Resources by default.
    void SetRoots(std::vector<std::string> roots);
    const std::vector<std::string>& Roots() const { return roots_; }

    ResKind KindOf(std::string_view path);
    std::optional<std::vector<uint8_t>> Bytes(std::string_view path);
    std::shared_ptr<const TemplateRes> Template(std::string_view path);
    std::shared_ptr<const TemplateRes> Scene(std::string_view path);
    std::shared_ptr<const SpriteRes> Sprite(std::string_view path);
    std::shared_ptr<const ClipRes> Clip(std::string_view path);

    // Drops cached items that nobody else holds.
    void Unload();

  private:
    std::string Find(std::string_view path, std::string_view ext) const;
    std::string Find(std::string_view path, std::initializer_list<std::string_view> exts) const;
    std::shared_ptr<const TemplateRes> LoadJson(std::string_view path, bool scene);
    std::vector<std::string> roots_;
    struct Cache;
    std::shared_ptr<Cache> cache_;
};

// Reads a whole file; nullopt when it cannot be opened.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& file);

}  // namespace qv
