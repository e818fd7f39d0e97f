/*
 * Gives each live Object a slot in a shared table and frees it on destruction; Resolve() returns
 * the pointer only while index and generation both match.
 */
#include "platform/core/ref.h"

namespace qv {
namespace {
struct Slot {
    Object* ptr = nullptr;
    uint32_t gen = 1;
};
// Slot 0 is never used so that a zero index means "none".
std::vector<Slot>& Slots() {
    static std::vector<Slot> s(1);
    return s;
}
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> f;
    return f;
}
}  // namespace

Object::Object() {
    auto& s = Slots();
    auto& f = FreeSlots();
    if (!f.empty()) {
        slot_ = f.back();
        f.pop_back();
    } else {
        slot_ = uint32_t(s.size());
        s.emplace_back();
    }
    s[slot_].ptr = this;
    gen_ = s[slot_].gen;
}

Object::~Object() {
    auto& s = Slots()[slot_];
    s.ptr = nullptr;
    // Makes old handles stale before the slot is reused: a handle to slot 5, generation 1 then
    // meets generation 2 and reads as none.
    ++s.gen;
    FreeSlots().push_back(slot_);
}

Object* Object::Resolve(uint32_t index, uint32_t gen) {
    auto& s = Slots();
    if (index >= s.size()) return nullptr;
    const Slot& sl = s[index];
    return sl.gen == gen ? sl.ptr : nullptr;
}

}  // namespace qv
