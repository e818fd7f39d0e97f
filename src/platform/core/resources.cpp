/*
 * Turns extensionless resource paths into files and keeps the loaded results in memory. Each
 * loader but Bytes looks in its cache map first, then asks Find for a file, builds the result and
 * stores it; a failed load stores nothing, so the next request tries the disk again. Results are
 * shared pointers, so callers can keep an item after SetRoots swaps the cache. Get() creates the
 * cache that the loaders dereference, so it must be the way in.
 */
#include "platform/core/resources.h"

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/core/log.h"
#include "platform/core/packed_json.h"
#include "platform/core/paths.h"

namespace qv {

// Templates and scenes have separate maps because one path may name both. std::less<> lets find
// take a string_view without building a std::string.
struct Resources::Cache {
    std::map<std::string, std::shared_ptr<const TemplateRes>, std::less<>> templates;
    std::map<std::string, std::shared_ptr<const TemplateRes>, std::less<>> scenes;
    std::map<std::string, std::shared_ptr<const SpriteRes>, std::less<>> sprites;
    std::map<std::string, std::shared_ptr<const ClipRes>, std::less<>> clips;
};

Resources& Resources::Get() {
    static Resources inst;
    if (!inst.cache_) inst.cache_ = std::make_shared<Cache>();
    return inst;
}

void Resources::SetRoots(std::vector<std::string> roots) {
    roots_ = std::move(roots);
    // Cache keys hold only the path, not its folder, so entries found under the old roots would
    // otherwise keep answering.
    cache_ = std::make_shared<Cache>();
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> out((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    return out;
}

std::string Resources::Find(std::string_view path, std::string_view ext) const {
    return Find(path, std::initializer_list<std::string_view>{ext});
}

std::string Resources::Find(std::string_view path,
                            std::initializer_list<std::string_view> exts) const {
    // A copy, so the default folders are worked out per call and roots_ stays empty until SetRoots
    // fills it.
    std::vector<std::string> roots = roots_;
    if (roots.empty()) {
        if (!paths::ResourceDir().empty()) roots.push_back(paths::ResourceDir());
        roots.push_back(paths::ProjectDir() + "/Assets/Game/Resources/");
    }
    // Paths never climb out of the resource folders.
    if (path.find("..") != std::string_view::npos) return {};
    for (auto& r : roots) {
        std::string base = r;
        if (!base.empty() && base.back() != '/') base += '/';
        base.append(path);
        for (std::string_view ext : exts) {
            std::string f = base;
            f.append(ext);
            // With an error_code, a failed check counts as not found instead of throwing.
            std::error_code ec;
            if (std::filesystem::is_regular_file(f, ec)) return f;
        }
    }
    return {};
}

ResKind Resources::KindOf(std::string_view path) {
    // The first match decides: a path with both a .prefab.json and a .png is a Template. Nothing
    // is parsed, so a broken file still reports its kind.
    if (!Find(path, {".prefab.pack", ".prefab.json"}).empty()) return ResKind::Template;
    if (!Find(path, {".scene.pack", ".scene.json"}).empty()) return ResKind::Scene;
    if (!Find(path, ".bytes").empty()) return ResKind::Bytes;
    if (!Find(path, ".png").empty() || !Find(path, ".sprite.json").empty()) return ResKind::Sprite;
    if (!Find(path, ".wav").empty() || !Find(path, ".ogg").empty()) return ResKind::Clip;
    return ResKind::None;
}

std::optional<std::vector<uint8_t>> Resources::Bytes(std::string_view path) {
    std::string f = Find(path, ".bytes");
    if (f.empty()) return std::nullopt;
    return ReadFileBytes(f);
}

std::shared_ptr<const TemplateRes> Resources::LoadJson(std::string_view path, bool scene) {
    auto& map = scene ? cache_->scenes : cache_->templates;
    if (auto it = map.find(path); it != map.end()) return it->second;
    const std::string packed = scene ? ".scene.pack" : ".prefab.pack";
    const std::string plain = scene ? ".scene.json" : ".prefab.json";
    std::string f = Find(path, {packed, plain});
    if (f.empty()) return nullptr;
    auto bytes = ReadFileBytes(f);
    if (!bytes) return nullptr;
    auto res = std::make_shared<TemplateRes>();
    res->path = std::string(path);
    // Find returns either form, so the suffix of the file found picks the decoder.
    if (f.ends_with(packed)) {
        try {
            res->data = UnpackJson(*bytes);
        } catch (const std::exception& e) {
            log::Error("resource " + f + " cannot be read: " + e.what());
            return nullptr;
        }
    } else {
        try {
            res->data = Json::parse(bytes->begin(), bytes->end());
        } catch (const std::exception& e) {
            log::Error("resource " + f + " is not valid JSON: " + e.what());
            return nullptr;
        }
    }
    map.emplace(std::string(path), res);
    return res;
}

std::shared_ptr<const TemplateRes> Resources::Template(std::string_view path) {
    return LoadJson(path, false);
}
std::shared_ptr<const TemplateRes> Resources::Scene(std::string_view path) {
    return LoadJson(path, true);
}

std::shared_ptr<const SpriteRes> Resources::Sprite(std::string_view path) {
    if (auto it = cache_->sprites.find(path); it != cache_->sprites.end()) return it->second;
    auto res = std::make_shared<SpriteRes>();
    res->path = std::string(path);
    std::string png = Find(path, ".png");
    std::string meta = Find(path, ".sprite.json");
    // Either file is enough: an image alone keeps the default 64 by 64 size, and a .sprite.json
    // alone leaves file empty.
    if (png.empty() && meta.empty()) return nullptr;
    res->file = png;
    if (!meta.empty()) {
        auto bytes = ReadFileBytes(meta);
        try {
            Json j = Json::parse(bytes->begin(), bytes->end());
            // Missing keys keep the defaults; a string where a number belongs throws, and the
            // whole sprite is refused.
            res->width = j.value("w", res->width);
            res->height = j.value("h", res->height);
            if (j.contains("color")) res->color = j["color"].get<uint32_t>();
            if (j.contains("iconColor")) res->iconColor = j["iconColor"].get<uint32_t>();
            res->tile = j.value("tile", true);
            if (j.contains("icon")) {
                std::string hex = j["icon"].get<std::string>();
                // stoul stops at the first character that is not hex, so used exposes trailing
                // junk: "f004" gives 0xF004, while "f0g4" stops after 2 of 4 characters and is
                // refused.
                size_t used = 0;
                unsigned long cp = std::stoul(hex, &used, 16);
                if (used != hex.size() || cp == 0 || cp > 0x10FFFF)
                    throw std::invalid_argument("icon \"" + hex + "\" is not a hex code point");
                res->icon = char32_t(cp);
            }
        } catch (const std::exception& e) {
            log::Error("sprite " + meta + ": " + e.what());
            return nullptr;
        }
    }
    cache_->sprites.emplace(std::string(path), res);
    return res;
}

std::shared_ptr<const ClipRes> Resources::Clip(std::string_view path) {
    if (auto it = cache_->clips.find(path); it != cache_->clips.end()) return it->second;
    // Each Find call covers all folders, so an .ogg in a later folder wins over a .wav in an
    // earlier one.
    std::string f = Find(path, ".ogg");
    if (f.empty()) f = Find(path, ".wav");
    if (f.empty()) return nullptr;
    auto res = std::make_shared<ClipRes>();
    res->path = std::string(path);
    res->file = f;
    cache_->clips.emplace(std::string(path), res);
    return res;
}

void Resources::Unload() {
    auto prune = [](auto& map) {
        // A count of 1 means the map is the sole owner. erase returns the next iterator, which
        // keeps the loop valid while entries go.
        for (auto it = map.begin(); it != map.end();)
            it = it->second.use_count() == 1 ? map.erase(it) : std::next(it);
    };
    prune(cache_->templates);
    prune(cache_->scenes);
    prune(cache_->sprites);
    prune(cache_->clips);
}

}  // namespace qv
