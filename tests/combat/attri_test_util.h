#pragma once
// Helpers for the attribute tests: a unit with optional pets and a capture
// of the error log.
#include <string>
#include <string_view>
#include <vector>

#include "combat/attri/attri_unit.h"
#include "platform/core/log.h"
#include "support/error_log.h"

namespace qv::attri_test {

struct TestUnit : AttriUnit {
    AttriUnit* pet1 = nullptr;
    AttriUnit* pet2 = nullptr;
    AttriUnit* AttriPet(int n) override { return n == 1 ? pet1 : n == 2 ? pet2 : nullptr; }

    // Writes v into both blocks, as unit creation does with table columns.
    void Base(int id, float v) {
        mBaseAttri.setv(id, v);
        mCurAttri.setv(id, v);
    }
};

using test_support::ErrorLog;

}  // namespace qv::attri_test
