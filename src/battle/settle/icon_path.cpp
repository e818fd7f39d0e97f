/*
 * Asks the resource store for a sprite under the name as given, and only then under "UI/".
 */
#include "battle/settle/icon_path.h"

#include "platform/core/resources.h"

namespace qv::settle {

std::string ResolveIcon(const std::string& icon) {
    if (icon.empty()) return icon;
    Resources& r = Resources::Get();
    if (r.KindOf(icon) == ResKind::Sprite) return icon;
    if (r.KindOf("UI/" + icon) == ResKind::Sprite) return "UI/" + icon;
    return icon;
}

}  // namespace qv::settle
