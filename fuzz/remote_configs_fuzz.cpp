// Parses arbitrary text as the configuration file. The parser must either
// refuse it with a reason or return a configuration whose groups all have
// weights that are not negative.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/config/ab_draw.h"
#include "services/config/configs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qv;
    std::string err;
    auto c = ParseConfigs(std::string_view(reinterpret_cast<const char*>(data), size), err);
    if (!c) {
        if (err.empty()) std::abort();
        return 0;
    }
    if (c->ab_tests)
        for (auto& v : *c->ab_tests) {
            for (auto& g : v.groups)
                if (g.options.weight < 0) std::abort();
            auto sums = RunningWeights(v.groups);
            if (!sums.empty() && sums.back() > 0) {
                const ABGroup* last = PickGroup(v.groups, sums.back() - 1);
                if (!last || PickGroup(v.groups, sums.back())) std::abort();
            }
        }
    if (c->active_pays && !c->active_pays->is_array()) std::abort();
    return 0;
}
