#pragma once
// The compose step: identical pieces with a compose rule become one new
// level-0 piece of the rule's result; what the consumed pieces cost in
// strengthening is given back.
// Lifetime: stateless. Threading: main thread only.
#include <memory>
#include <vector>

#include "persist/profile/role.h"

namespace qv {

struct ComposeSD;

struct ComposeRules {
    // Pieces one compose takes (the compose screen's source slots).
    static constexpr int kSources = 3;
    // A compose is possible: some (id, quality) of quality 5 or less with a
    // compose rule is held by more than two bag pieces (what the compose
    // screen would list).
    static bool HasComposeEnable();
    // The rule of a piece, or nullptr (also for a piece the table no longer
    // knows).
    static const ComposeSD* RuleOf(const dbEquip& e);
    // Composes: every source must be a bag piece of the first one's rule.
    // Removes them, refunds their strengthening, adds the result (marked new)
    // and sorts the bag. nullptr, nothing changed, when the sources do not
    // fit the rule, are not all in the bag, or the result cannot be made.
    static Role::PiecePtr Compose(const std::vector<Role::PiecePtr>& sources);
};

}  // namespace qv
