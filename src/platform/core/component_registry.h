#pragma once
// Maps the component type names used in templates and scenes to factories.
// Each subsystem registers its components once at start-up (static libraries
// drop self-registering objects, so registration is explicit).
// Lifetime: process-wide. Threading: register on the main thread before
// loading content.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/object.h"

namespace qv {

class ComponentRegistry {
  public:
    static ComponentRegistry& Get();

    template <class T>
    void Add() {
        factories_[T::kTypeName] = [] {
            auto c = std::make_unique<T>();
            Component::MarkPasses(*c);
            return c;
        };
    }
    void Add(std::string name, std::function<std::unique_ptr<Component>()> f) {
        factories_[std::move(name)] = std::move(f);
    }
    bool Has(std::string_view name) const { return factories_.find(name) != factories_.end(); }
    std::unique_ptr<Component> Create(std::string_view name) const;

  private:
    std::map<std::string, std::function<std::unique_ptr<Component>()>, std::less<>> factories_;
};

}  // namespace qv
