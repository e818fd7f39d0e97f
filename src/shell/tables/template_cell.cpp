// The object-template cell parser checked against the resource store. Kept
// apart from the other parsers so they need no resource store.
#include "platform/core/resources.h"
#include "shell/tables/cell_parsers.h"

namespace qv::Util {

bool parser(std::optional<std::string>& out, std::string_view column, const SdRecord& record,
            std::string_view prefix) {
    return parser(out, column, record, prefix, [](const std::string& path) {
        return Resources::Get().KindOf(path) == ResKind::Template;
    });
}

}  // namespace qv::Util
