#pragma once
// Serialized fields of components. A component lists its fields once in
// Fields(FieldVisitor&); the same list loads it from a template, saves it for
// a copy of a live object, and lets tools print it.
//
// In data, an object reference is a path: "a/b" relative to the root of the
// template being built ("" is the root itself), or "/Root/a/b" from the scene
// roots. Component references name the object that carries the component.
// Lifetime: visitors live for one load or save. Threading: main thread only.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace qv {

class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;
    virtual void Field(const char* name, float& v) = 0;
    virtual void Field(const char* name, double& v) = 0;
    virtual void Field(const char* name, int& v) = 0;
    virtual void Field(const char* name, bool& v) = 0;
    virtual void Field(const char* name, std::string& v) = 0;
    virtual void Field(const char* name, Vec2& v) = 0;
    virtual void Field(const char* name, Vec3& v) = 0;
    virtual void Field(const char* name, Color& v) = 0;
    virtual void Field(const char* name, std::vector<float>& v) = 0;
    virtual void Field(const char* name, std::vector<int>& v) = 0;
    virtual void Field(const char* name, std::vector<std::string>& v) = 0;
    virtual void Field(const char* name, Ref<GameObject>& v) = 0;
    virtual void Field(const char* name, std::vector<Ref<GameObject>>& v) = 0;

    // Reference to a component, stored as the path of its object.
    template <class T>
    requires std::is_base_of_v<Component, T>
    void Field(const char* name, Ref<T>& r) {
        ComponentRef(
            name, [&r](GameObject* g) { r = g ? g->GetComponent<T>() : nullptr; },
            [&r]() -> GameObject* {
                auto* c = r.get();
                return c ? c->gameObject() : nullptr;
            });
    }

  protected:
    virtual void ComponentRef(const char* name, std::function<void(GameObject*)> set,
                              std::function<GameObject*()> get) = 0;
};

// Declares the type name a component has in data.
#define QV_COMPONENT(T)                          \
    static constexpr const char* kTypeName = #T; \
    const char* TypeName() const override {      \
        return kTypeName;                        \
    }

}  // namespace qv
