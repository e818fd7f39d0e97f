#pragma once
// ResMgr: the one place code loads templates, sprites, clips and scenes by path.
#include <memory>
#include <string>

#include "platform/core/field_visitor.h"
#include "platform/core/resources.h"
#include "platform/core/scene_manager.h"

namespace qv {

class ResMgr : public Component {
  public:
    QV_COMPONENT(ResMgr)
    static ResMgr* inst;
    ResMgr();
    ~ResMgr() override;

    // A background scene load; `priority` is readable and writable.
    using LoadProgress = SceneLoad;

    // The template at that path, or none when it is missing or not a template.
    static std::shared_ptr<const TemplateRes> loadPrefab(const std::string& resPath);
    static std::shared_ptr<const SpriteRes> loadSprite(const std::string& path);
    static std::shared_ptr<const ClipRes> load(const std::string& resPath);
    static std::shared_ptr<LoadProgress> loadScene(const std::string& scenePath);
    static std::string to_www_path(const std::string& fpath);
};

}  // namespace qv
