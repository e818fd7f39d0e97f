#pragma once
// The components of one kind that are drawn: each enabled one in an active
// object, entered when it becomes so (OnEnable) and left when it stops
// (OnDisable, which also runs when it or its object is destroyed). The
// renderer walks these lists instead of the object tree, so what it does not
// draw (inactive objects, disabled parts) costs it nothing.
// A kind opts in with a public `int drawSlot = -1` and calls Enter/Leave from
// its OnEnable/OnDisable. Entries keep the order in which they entered; a
// left entry is a null until the list is compacted, so callers skip nulls.
// Lifetime: one list per kind for the process. Threading: main thread only.
#include <vector>

namespace qv {

template <class T>
class DrawList {
  public:
    static const std::vector<T*>& Entries() { return List(); }
    static void Enter(T* c) {
        if (c->drawSlot >= 0) return;
        c->drawSlot = int(List().size());
        List().push_back(c);
    }
    static void Leave(T* c) {
        auto& v = List();
        if (c->drawSlot < 0 || size_t(c->drawSlot) >= v.size() || v[size_t(c->drawSlot)] != c)
            return;
        v[size_t(c->drawSlot)] = nullptr;
        c->drawSlot = -1;
        if (++Holes() > 64 && Holes() * 2 > v.size()) Compact();
    }
    // Live entries (nulls excluded).
    static size_t Count() { return List().size() - Holes(); }

  private:
    static std::vector<T*>& List() {
        static std::vector<T*> v;
        return v;
    }
    static size_t& Holes() {
        static size_t n = 0;
        return n;
    }
    static void Compact() {
        auto& v = List();
        size_t k = 0;
        for (T* c : v)
            if (c) {
                c->drawSlot = int(k);
                v[k++] = c;
            }
        v.resize(k);
        Holes() = 0;
    }
};

}  // namespace qv
