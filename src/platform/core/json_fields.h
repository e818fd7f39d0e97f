#pragma once
// Field visitors over JSON: load a component from template data, save a live
// component for a copy. Internal to the template loader and tools.
// Threading: main thread only.
#include <set>
#include <string>

#include "platform/core/field_visitor.h"
#include "platform/core/resources.h"

namespace qv {

// Object references are resolved after the whole tree exists.
struct PendingRef {
    std::string path;
    std::function<void(GameObject*)> set;
    // Root of the template the reference was written in (relative paths
    // start there); filled in by the builder.
    Ref<GameObject> base;
};

class JsonFieldReader : public FieldVisitor {
  public:
    JsonFieldReader(const Json& j, std::vector<PendingRef>& refs, std::string where)
        : j_(j), refs_(refs), where_(std::move(where)) {}
    void Field(const char* n, float& v) override;
    void Field(const char* n, double& v) override;
    void Field(const char* n, int& v) override;
    void Field(const char* n, bool& v) override;
    void Field(const char* n, std::string& v) override;
    void Field(const char* n, Vec2& v) override;
    void Field(const char* n, Vec3& v) override;
    void Field(const char* n, Color& v) override;
    void Field(const char* n, std::vector<float>& v) override;
    void Field(const char* n, std::vector<int>& v) override;
    void Field(const char* n, std::vector<std::string>& v) override;
    void Field(const char* n, Ref<GameObject>& v) override;
    void Field(const char* n, std::vector<Ref<GameObject>>& v) override;
    // Keys of the data that no field took (typos in content).
    std::vector<std::string> Unused() const;

  protected:
    void ComponentRef(const char* n, std::function<void(GameObject*)> set,
                      std::function<GameObject*()>) override;

  private:
    // Defined in the .cpp file only, so every caller of them is there too
    // (an inline caller in this header would need them in every build type).
    template <class T>
    void Num(const char* n, T& v);
    template <class T>
    void Vec(const char* n, std::vector<T>& v);
    const Json* Take(const char* n);
    const Json& j_;
    std::vector<PendingRef>& refs_;
    std::string where_;
    std::set<std::string> used_;
};

class JsonFieldWriter : public FieldVisitor {
  public:
    // `root` is the subtree being copied: references inside it are saved as
    // relative paths, references outside it as handles.
    explicit JsonFieldWriter(GameObject* root) : root_(root) {}
    Json& out() { return j_; }
    void Field(const char* n, float& v) override { j_[n] = v; }
    void Field(const char* n, double& v) override { j_[n] = v; }
    void Field(const char* n, int& v) override { j_[n] = v; }
    void Field(const char* n, bool& v) override { j_[n] = v; }
    void Field(const char* n, std::string& v) override { j_[n] = v; }
    void Field(const char* n, Vec2& v) override { j_[n] = {v.x, v.y}; }
    void Field(const char* n, Vec3& v) override { j_[n] = {v.x, v.y, v.z}; }
    void Field(const char* n, Color& v) override { j_[n] = {v.r, v.g, v.b, v.a}; }
    void Field(const char* n, std::vector<float>& v) override { j_[n] = v; }
    void Field(const char* n, std::vector<int>& v) override { j_[n] = v; }
    void Field(const char* n, std::vector<std::string>& v) override { j_[n] = v; }
    void Field(const char* n, Ref<GameObject>& v) override { j_[n] = PathOf(v.get()); }
    void Field(const char* n, std::vector<Ref<GameObject>>& v) override;

  protected:
    void ComponentRef(const char* n, std::function<void(GameObject*)>,
                      std::function<GameObject*()> get) override {
        j_[n] = PathOf(get());
    }

  private:
    std::string PathOf(GameObject* g) const;
    GameObject* root_;
    Json j_ = Json::object();
};

// Resolves a reference path against the root of a built tree.
GameObject* ResolveRefPath(GameObject* root, const std::string& path);

}  // namespace qv
