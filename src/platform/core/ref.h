#pragma once
// Weak handles. Every engine object (game objects and components) owns a slot
// in one table; a Ref<T> holds the slot index plus its generation and reads as
// none once the target is destroyed. Never keep a raw pointer across frames.
// Lifetime: the slot table lives for the process. Threading: main thread only.
#include <cstdint>
#include <vector>

namespace qv {

class Object;
namespace detail {
struct RefSlot {
    Object* ptr = nullptr;
    uint32_t gen = 1;
};
// Plain storage so it is constant-initialised (usable from any static
// initialiser) and never destroyed (usable from any static destructor).
// Slot 0 is never used so that a zero index means "none".
struct RefTable {
    RefSlot* slots = nullptr;
    uint32_t size = 0, capacity = 0;
    uint32_t* free = nullptr;
    uint32_t freeCount = 0, freeCapacity = 0;
};
}  // namespace detail

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t slotIndex() const { return slot_; }
    uint32_t slotGen() const { return gen_; }

    // Looks a slot up; nullptr when its object is gone. Inline: every Ref read
    // goes through here.
    static Object* Resolve(uint32_t index, uint32_t gen) {
        if (index >= table_.size) return nullptr;
        const Slot& sl = table_.slots[index];
        return sl.gen == gen ? sl.ptr : nullptr;
    }

  private:
    using Slot = detail::RefSlot;
    using Table = detail::RefTable;
    static constinit inline Table table_{};

    uint32_t slot_ = 0, gen_ = 0;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* p) {
        if (p) {
            idx_ = p->slotIndex();
            gen_ = p->slotGen();
        }
    }
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<const T*>(o.get())) {}

    T* get() const {
        if (!idx_) return nullptr;
        return static_cast<T*>(Object::Resolve(idx_, gen_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Same target (or both none), whether or not it is still alive.
    bool operator==(const Ref& o) const { return idx_ == o.idx_ && gen_ == o.gen_; }
    bool operator==(const T* p) const { return get() == p; }
    bool empty() const { return idx_ == 0; }
    void reset() { idx_ = gen_ = 0; }
    uint64_t key() const { return (uint64_t(idx_) << 32) | gen_; }
    static Ref FromKey(uint64_t k) {
        Ref r;
        r.idx_ = uint32_t(k >> 32);
        r.gen_ = uint32_t(k);
        return r;
    }

  private:
    uint32_t idx_ = 0, gen_ = 0;
};

}  // namespace qv
