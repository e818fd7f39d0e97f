#pragma once
// A scripted INavigation for tests: every query answers from a replaceable
// function and is counted. By default the whole plane is walkable and every
// path is the straight line.
// Lifetime: plain object. Threading: main thread only.
#include <functional>

#include "platform/nav/navigation.h"

namespace qv {

class ScriptedNavigation : public INavigation {
  public:
    std::function<std::optional<Vec3>(const Vec3&, float)> nearest = [](const Vec3& p, float) {
        return std::optional<Vec3>(p);
    };
    std::function<NavPath(const Vec3&, const Vec3&)> path = [](const Vec3& a, const Vec3& b) {
        return NavPath{PathStatus::Complete, {a, b}};
    };
    std::function<Vec3(const Vec3&, const Vec3&)> move = [](const Vec3&, const Vec3& b) {
        return b;
    };
    mutable int nearestCalls = 0, pathCalls = 0, moveCalls = 0;

    std::optional<Vec3> NearestPoint(const Vec3& p, float d) const override {
        ++nearestCalls;
        return nearest(p, d);
    }
    NavPath FindPath(const Vec3& a, const Vec3& b) const override {
        ++pathCalls;
        return path(a, b);
    }
    Vec3 MoveAlong(const Vec3& a, const Vec3& b) const override {
        ++moveCalls;
        return move(a, b);
    }
};

}  // namespace qv
