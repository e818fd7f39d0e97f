#pragma once
// Seam<I>: the one implementation of an upward interface I. A lower layer
// declares I (named for what it asks of the layer above, for example
// "what combat asks of the level run"), calls it through Seam<I>::get(), and
// never knows who answers; the composition root in src/app/ provides every
// implementation once, in one place; a test provides a fake.
//
// Each interface is declared once with QV_SEAM(I, "who answers"), which
// records it in SeamRegistry so that development-mode start-up can log every
// seam a built subsystem expects and nobody provides. A seam that nobody
// provides answers nothing: callers check get() for nullptr and do the
// documented "nothing there" behaviour.
//
// Lifetime: Seam holds a non-owning pointer; the provider outlives every
// call (the composition root's implementations live for the process).
// Threading: main thread only.
#include <functional>
#include <string>
#include <vector>

namespace qv {

class SeamRegistry {
  public:
    struct Entry {
        std::string name, what;
        std::function<bool()> provided;
    };
    static bool Declare(std::string name, std::string what, std::function<bool()> provided) {
        for (auto& e : List())
            if (e.name == name) return true;
        List().push_back({std::move(name), std::move(what), std::move(provided)});
        return true;
    }
    static std::vector<Entry>& List() {
        static std::vector<Entry> list;
        return list;
    }
    // Names (with what they are for) of every declared seam nobody provides.
    static std::vector<std::string> Unprovided() {
        std::vector<std::string> out;
        for (auto& e : List())
            if (!e.provided()) out.push_back(e.name + " (" + e.what + ")");
        return out;
    }
};

template <class I>
class Seam {
  public:
    static I* get() { return impl_; }
    static bool provided() { return impl_ != nullptr; }
    // The composition root (or a test) sets the implementation; nullptr
    // withdraws it.
    static void provide(I* impl) { impl_ = impl; }

  private:
    static inline I* impl_ = nullptr;
};

// Provides I for one scope (tests, a nested composition), then puts back
// whatever was provided before.
template <class I>
class ScopedSeam {
  public:
    explicit ScopedSeam(I* impl) : prev_(Seam<I>::get()) { Seam<I>::provide(impl); }
    ~ScopedSeam() { Seam<I>::provide(prev_); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;

  private:
    I* prev_;
};

// Declares I as a seam; put it right after I's definition in I's header.
#define QV_SEAM(I, what)                     \
    inline const bool qv_seam_declared_##I = \
        ::qv::SeamRegistry::Declare(#I, what, [] { return ::qv::Seam<I>::provided(); })

}  // namespace qv
