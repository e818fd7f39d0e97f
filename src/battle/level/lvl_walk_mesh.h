#pragma once
// The walk mesh of a chapter layout. LvlFloor marks a walkable rectangle
// (the object's x and z scale times `size`, at its height); LvlWalkMesh, on
// the layout root, builds one mesh from every floor and every solid collider
// on the wall and obstacle layers (gates excluded: they open and close) when
// the layout is created, and hands it to the navigation system.
// Lifetime: LvlWalkMesh owns the mesh and takes it back from the navigation
// system when destroyed. Threading: main thread only.
#include <memory>
#include <string>

#include "platform/core/field_visitor.h"
#include "platform/nav/nav_mesh.h"

namespace qv {

class LvlFloor : public Component {
  public:
    QV_COMPONENT(LvlFloor)
    Vec2 size{1, 1};
    void Fields(FieldVisitor& v) override { v.Field("size", size); }
};

class LvlWalkMesh : public Component {
  public:
    QV_COMPONENT(LvlWalkMesh)
    float agentRadius = 0.4f;
    void Fields(FieldVisitor& v) override { v.Field("agentRadius", agentRadius); }
    void Awake() override;
    void OnDestroy() override;

    // What the layout under `root` gives the mesh builder.
    static NavBuildInput Gather(GameObject& root, float agentRadius);
    const NavMesh* mesh() const { return mesh_.get(); }
    // True when the mesh came from the bake.
    bool baked() const { return baked_; }
    // The byte resource holding the baked mesh of the layout at `path`.
    static std::string BakedPath(const std::string& layoutPath) { return layoutPath + ".nav"; }
    // The mesh of the live layout, or nullptr.
    static const NavMesh* Current();

  private:
    std::unique_ptr<NavMesh> mesh_;
    bool baked_ = false;
};

}  // namespace qv
