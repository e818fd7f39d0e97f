#include "platform/core/ref.h"

#include <cstdlib>
#include <new>

namespace qv {
namespace {
// Grows a plain array to at least `need` elements (doubling); the old block is
// released only after the copy. Out of memory is fatal, as for std::vector.
template <class T>
void Grow(T*& data, uint32_t size, uint32_t& capacity, uint32_t need) {
    if (need <= capacity) return;
    uint32_t cap = capacity ? capacity : 64;
    while (cap < need) cap *= 2;
    T* next = static_cast<T*>(std::malloc(sizeof(T) * cap));
    if (!next) throw std::bad_alloc();
    for (uint32_t i = 0; i < size; ++i) next[i] = data[i];
    std::free(data);
    data = next;
    capacity = cap;
}
}  // namespace

Object::Object() {
    Table& t = table_;
    if (t.freeCount) {
        slot_ = t.free[--t.freeCount];
    } else {
        if (t.size == 0) {  // slot 0 stays empty
            Grow(t.slots, t.size, t.capacity, 1);
            t.slots[t.size++] = Slot{};
        }
        Grow(t.slots, t.size, t.capacity, t.size + 1);
        slot_ = t.size;
        t.slots[t.size++] = Slot{};
    }
    t.slots[slot_].ptr = this;
    gen_ = t.slots[slot_].gen;
}

Object::~Object() {
    Table& t = table_;
    Slot& s = t.slots[slot_];
    s.ptr = nullptr;
    ++s.gen;
    Grow(t.free, t.freeCount, t.freeCapacity, t.freeCount + 1);
    t.free[t.freeCount++] = slot_;
}

}  // namespace qv
