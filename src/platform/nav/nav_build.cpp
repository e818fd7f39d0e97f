// Recast: floor rectangles become triangles that are voxelized; obstacle
// footprints are cut out of the walkable area, which is then shrunk by the
// agent's radius, split into regions and traced into polygons.
#include "platform/nav/nav_build.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/det_math.h"

namespace qv {
namespace {

constexpr long kMaxCells = 4'000'000;  // 200 x 200 m at 10 cm
// Sides of the polygon that stands for a round obstacle. With 16 its corners lie at radius /
// cos(11.25 degrees), about 2% outside the circle.
constexpr int kCircleSides = 16;

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Corners of a turned rectangle on the ground, counter-clockwise seen from
// above for a positive size.
void Corners(Vec3 c, Vec2 size, float yaw, float y, Vec3 out[4]) {
    float s = det::Sin(yaw * kDeg2Rad), co = det::Cos(yaw * kDeg2Rad);
    const float hx = size.x * 0.5f, hz = size.y * 0.5f;
    // The second component is z here. This order makes floor triangles face up: with half sizes of
    // 1, v1 - v0 = (0, 0, 2) and v2 - v0 = (2, 0, 2), whose cross product has y = 2 * 2 - 0 * 2 =
    // 4.
    const Vec2 local[4] = {{-hx, -hz}, {-hx, hz}, {hx, hz}, {hx, -hz}};
    for (int i = 0; i < 4; ++i) {
        // +z turns toward +x with the yaw.
        float x = local[i].x * co + local[i].y * s;
        float z = -local[i].x * s + local[i].y * co;
        out[i] = Vec3(c.x + x, y, c.z + z);
    }
}

// Recast objects must go back through their own free functions. One overload per type lets Owned
// hold each of them, so the early returns below release what was built so far.
struct Deleters {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using Owned = std::unique_ptr<T, Deleters>;

// Returns the reason for refusal, or an empty string when the input can be used. Positive sizes
// matter beyond plausibility: a single negative floor side would flip the winding that Corners
// relies on, and the cell sizes are divisors later.
std::string CheckInput(const NavBuildInput& in) {
    if (in.floors.empty()) return "no floor";
    // NaN and infinity fail here as well as zero and negative values.
    auto pos = [](float v) { return std::isfinite(v) && v > 0; };
    if (!pos(in.agentRadius) || !pos(in.agentHeight) || !pos(in.cellSize) || !pos(in.cellHeight) ||
        !std::isfinite(in.maxClimb) || in.maxClimb < 0)
        return "agent or cell sizes must be positive";
    for (auto& f : in.floors)
        if (!Finite(f.center) || !pos(f.size.x) || !pos(f.size.y) || !std::isfinite(f.yaw))
            return "floor rectangle sizes must be positive";
    for (auto& b : in.boxes)
        if (!Finite(b.center) || !pos(b.size.x) || !pos(b.size.y) || !pos(b.size.z) ||
            !std::isfinite(b.yaw))
            return "obstacle box sizes must be positive";
    for (auto& c : in.circles)
        if (!Finite(c.center) || !pos(c.radius) || !pos(c.height))
            return "obstacle circle sizes must be positive";
    return {};
}

}  // namespace

// Runs the Recast stages in order, each feeding the next. On failure data stays empty and error
// holds the reason; on success error is empty, because the input check has just assigned it.
bool BuildNavTileData(const NavBuildInput& in, std::vector<unsigned char>& data,
                      std::string& error) {
    data.clear();
    if (error = CheckInput(in); !error.empty()) return false;

    // Floor triangles and the bounds of the mesh.
    std::vector<float> verts;
    std::vector<int> tris;
    // Starts inverted so that the first corner sets both ends. Only floors widen the bounds;
    // obstacles can take area away but never add any.
    float bmin[3] = {1e30f, 1e30f, 1e30f}, bmax[3] = {-1e30f, -1e30f, -1e30f};
    for (auto& f : in.floors) {
        Vec3 c[4];
        Corners(f.center, f.size, f.yaw, f.center.y, c);
        // Index of this floor's first vertex. Floors share no vertices, so each adds four vertices
        // and two triangles.
        int base = int(verts.size() / 3);
        for (auto& v : c) {
            verts.insert(verts.end(), {v.x, v.y, v.z});
            bmin[0] = std::min(bmin[0], v.x), bmax[0] = std::max(bmax[0], v.x);
            bmin[1] = std::min(bmin[1], v.y), bmax[1] = std::max(bmax[1], v.y);
            bmin[2] = std::min(bmin[2], v.z), bmax[2] = std::max(bmax[2], v.z);
        }
        // Recast counts a triangle walkable when (v1 - v0) x (v2 - v0) points up.
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // A flat floor alone would give bounds of no height. The padding leaves room below it, and
    // above it the agent's height plus 1.
    bmin[1] -= 1.f;
    bmax[1] += in.agentHeight + 1.f;

    rcConfig cfg{};
    cfg.cs = in.cellSize;
    cfg.ch = in.cellHeight;
    cfg.walkableSlopeAngle = 45.f;
    // Sizes in cells are rounded to the cautious side: height and radius up, climb down. With
    // cells of 0.2, a radius of 0.5 becomes 3 cells (0.6) and a climb of 0.5 becomes 2 cells
    // (0.4).
    cfg.walkableHeight = int(std::ceil(in.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(in.maxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(in.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes count cells, not square units: with 0.25 cells, an isolated region under 64
    // cells, or 4 square units, is dropped. Regions under 400 cells are merged into a neighbour
    // where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour accepts at most 6 vertices per polygon, so a larger value would make
    // dtCreateNavMeshData fail.
    cfg.maxVertsPerPoly = 6;
    // The two detail settings are in world units, unlike the cell counts above.
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Tested before the height field is allocated, because memory and time grow with the number of
    // cells.
    if (long(cfg.width) * long(cfg.height) > kMaxCells) {
        error = "walk area too large for the cell size";
        return false;
    }

    rcContext ctx(false);
    Owned<rcHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                                    cfg.ch)) {
        error = "out of memory for the height field";
        return false;
    }
    const int nv = int(verts.size() / 3), nt = int(tris.size() / 3);
    // Zero is Recast's null area. The marking call only changes triangles that are flat enough, so
    // the others stay unwalkable.
    std::vector<unsigned char> areas(size_t(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *hf,
                              cfg.walkableClimb)) {
        error = "could not rasterize the floor";
        return false;
    }
    // The order matters: this filter can make spans walkable again and would undo the ledge filter
    // if it ran after it. All three must run before the compact field is built from the result.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        error = "could not build the compact height field";
        return false;
    }
    // No later stage reads the full height field, so its memory is released before the remaining
    // ones allocate theirs.
    hf.reset();

    // Obstacles: footprints are cut out before shrinking, so the agent keeps
    // its radius from them as from the floor's edges.
    for (auto& b : in.boxes) {
        Vec3 c[4];
        Corners(b.center, Vec2(b.size.x, b.size.z), b.yaw, b.center.y, c);
        float poly[12];
        for (int i = 0; i < 4; ++i)
            poly[i * 3] = c[i].x, poly[i * 3 + 1] = c[i].y, poly[i * 3 + 2] = c[i].z;
        // A box's center is its middle, so half the height goes each way. The range starts
        // maxClimb lower so that floor just under the box is cut too: center 1, height 2 and climb
        // 0.4 give -0.4 to 2, which includes a floor at 0.
        float lo = b.center.y - b.size.y * 0.5f - in.maxClimb, hi = b.center.y + b.size.y * 0.5f;
        rcMarkConvexPolyArea(&ctx, poly, 4, lo, hi, RC_NULL_AREA, *chf);
    }
    // A circle's center is at its base, unlike a box's, so its height is added in full.
    for (auto& o : in.circles) {
        // The polygon encloses the circle.
        float r = o.radius / det::Cos(float(M_PI) / kCircleSides);
        float poly[kCircleSides * 3];
        for (int i = 0; i < kCircleSides; ++i) {
            float a = 2 * float(M_PI) * float(i) / kCircleSides;
            poly[i * 3] = o.center.x + r * det::Cos(a);
            poly[i * 3 + 1] = o.center.y;
            poly[i * 3 + 2] = o.center.z + r * det::Sin(a);
        }
        rcMarkConvexPolyArea(&ctx, poly, kCircleSides, o.center.y - in.maxClimb,
                             o.center.y + o.height, RC_NULL_AREA, *chf);
    }
    // Shrinking has to follow the cuts above, and the distance field has to follow shrinking
    // because the regions are grown from it. The border size is 0 as a single tile has no
    // neighbours to join.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "could not partition the walkable area";
        return false;
    }
    Owned<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        error = "could not trace the walkable area";
        return false;
    }
    Owned<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        error = "could not build the walk polygons";
        return false;
    }
    // Heights are sampled from the compact field, which therefore has to live until here.
    Owned<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh)) {
        error = "could not build the walk mesh heights";
        return false;
    }
    // Recast reports success for an empty mesh. A floor 0.8 wide with an agent radius of 0.5 ends
    // up here, since shrinking removes all of it.
    if (pmesh->npolys == 0) {
        error = "nothing is walkable";
        return false;
    }
    // Bit 1 is the flag that NavMesh's query filter asks for; a polygon with flags 0 would be
    // ignored by its queries.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    // Zero-initialized, so the fields not set below, such as off-mesh links and tile position,
    // stay empty.
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // These three are in world units, while the mesh vertices are in cells and need bmin, cs and
    // ch to be turned back into positions.
    p.walkableHeight = in.agentHeight;
    p.walkableRadius = in.agentRadius;
    p.walkableClimb = in.maxClimb;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* raw = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &raw, &size)) {
        error = "could not create the walk mesh data";
        return false;
    }
    // The buffer comes from Detour's allocator, so it is copied out and returned with dtFree.
    data.assign(raw, raw + size);
    dtFree(raw);
    return true;
}

}  // namespace qv
