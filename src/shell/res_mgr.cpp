/*
 * Thin forwarding layer: assets come from Resources and scenes from the engine's scene loader, so
 * the load functions need no ResMgr instance.
 */
#include "shell/res_mgr.h"

#include "platform/core/engine.h"

namespace qv {

ResMgr* ResMgr::inst = nullptr;
ResMgr::ResMgr() {
    inst = this;
}
ResMgr::~ResMgr() {
    // A newer instance may have taken over inst, and it must stay reachable.
    if (inst == this) inst = nullptr;
}

std::shared_ptr<const TemplateRes> ResMgr::loadPrefab(const std::string& resPath) {
    return Resources::Get().Template(resPath);
}
std::shared_ptr<const SpriteRes> ResMgr::loadSprite(const std::string& path) {
    return Resources::Get().Sprite(path);
}
std::shared_ptr<const ClipRes> ResMgr::load(const std::string& resPath) {
    return Resources::Get().Clip(resPath);
}
std::shared_ptr<ResMgr::LoadProgress> ResMgr::loadScene(const std::string& scenePath) {
    return Engine::Get().scenes().LoadAsync(scenePath);
}

std::string ResMgr::to_www_path(const std::string& fpath) {
    if (fpath.find("://") != std::string::npos) return fpath;
#ifdef _WIN32
    return "file:///" + fpath;
#else
    return "file://" + fpath;
#endif
}

}  // namespace qv
