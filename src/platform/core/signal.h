#pragma once
// Signal<Args...>: a notification with any number of listeners, each added
// with Connect and removed through the token it returns. Use it where several
// subsystems want to hear of one thing (the hero was hurt, a currency
// changed, a unit died, a level was passed); use a plain call or an
// interface (seam.h) where exactly one party answers.
//
// Emission calls listeners in connection order over a snapshot: a listener
// connected during an emission is first called by the next one, a listener
// disconnected during an emission is not called again, even in the emission
// under way. Emitting from inside a listener is allowed.
//
// Lifetime: a Signal owns its listener functions. A Connection (the RAII form
// of a token) disconnects when it is destroyed or reassigned; hold one in
// every object whose listener captures that object, so the listener goes with
// its owner. A Connection may outlive its Signal (it then does nothing).
// Threading: main thread only, no locks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qv {

struct SignalToken {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(SignalToken, SignalToken) = default;
};

namespace detail {
// What a Connection holds: a way to disconnect that survives the signal.
struct SignalCore {
    struct Slot {
        std::uint64_t id;
        std::shared_ptr<void> fn;  // std::function<void(Args...)>, type-erased
    };
    std::vector<Slot> slots;
    std::uint64_t next = 1;
    bool Remove(std::uint64_t id) {
        for (auto it = slots.begin(); it != slots.end(); ++it)
            if (it->id == id) {
                // Mark dead first so a snapshot taken by an emission skips it.
                it->fn.reset();
                slots.erase(it);
                return true;
            }
        return false;
    }
};
}  // namespace detail

// Disconnects its listener when destroyed. Move-only.
class Connection {
  public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SignalCore> core, SignalToken t)
        : core_(std::move(core)), token_(t) {}
    Connection(Connection&& o) noexcept { *this = std::move(o); }
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            core_ = std::move(o.core_);
            token_ = o.token_;
            o.token_ = {};
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (auto c = core_.lock(); c && token_) c->Remove(token_.id);
        core_.reset();
        token_ = {};
    }
    bool connected() const {
        auto c = core_.lock();
        if (!c || !token_) return false;
        for (auto& s : c->slots)
            if (s.id == token_.id) return true;
        return false;
    }

  private:
    std::weak_ptr<detail::SignalCore> core_;
    SignalToken token_;
};

template <class... Args>
class Signal {
  public:
    using Fn = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Adds a listener; keep the token to remove it with Disconnect.
    SignalToken Connect(Fn fn) {
        SignalToken t{core_->next++};
        core_->slots.push_back({t.id, std::make_shared<Fn>(std::move(fn))});
        return t;
    }
    // Adds a listener that lives as long as the returned Connection.
    [[nodiscard]] Connection Scoped(Fn fn) { return Connection(core_, Connect(std::move(fn))); }
    // False when the token is not (or no longer) connected.
    bool Disconnect(SignalToken t) { return t && core_->Remove(t.id); }
    void DisconnectAll() { core_->slots.clear(); }
    std::size_t size() const { return core_->slots.size(); }
    bool empty() const { return core_->slots.empty(); }

    void Emit(Args... args) const {
        // Snapshot of weak handles: listeners removed meanwhile are skipped.
        std::vector<std::weak_ptr<void>> snap;
        snap.reserve(core_->slots.size());
        for (auto& s : core_->slots) snap.push_back(s.fn);
        for (auto& w : snap)
            if (auto f = w.lock()) (*static_cast<Fn*>(f.get()))(args...);
    }
    void operator()(Args... args) const { Emit(std::forward<Args>(args)...); }

  private:
    std::shared_ptr<detail::SignalCore> core_ = std::make_shared<detail::SignalCore>();
};

}  // namespace qv
