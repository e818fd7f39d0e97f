// Detour queries over the walk mesh. findNearestPoly may report success with
// no polygon: every lookup checks the reference, not just the status.
#include "platform/nav/nav_mesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/packed_json.h"
#include "platform/nav/nav_build.h"

namespace qv {
namespace {

constexpr int kMaxNodes = 4096;
// This and kMaxCorners size stack arrays in FindPath. Longer results are cut off there and
// reported as partial.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
float Flat(const Vec3& a, const Vec3& b) {
    return PlaneDistance(a, b);
}

}  // namespace

// Owns the Detour mesh and the query over it. FromTileData fills it step by step, so on an early
// return the destructor cleans up whatever was allocated by then.
struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    float radius = 0, height = 0, cell = 0;
    int polys = 0;

    ~Impl() {
        // The query refers to the mesh, so it goes first.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    // Extents that find a start point: a unit may stand within its radius
    // of the shrunk mesh (against a wall) and a little above the floor.
    Vec3 StartExtents() const { return Vec3(radius + 0.6f, height, radius + 0.6f); }

    // ext holds half sizes of a box around p. Returns 0 and leaves out untouched when no polygon
    // is found, so callers test the reference before using the point.
    dtPolyRef Nearest(const Vec3& p, const Vec3& ext, Vec3& out) const {
        dtPolyRef ref = 0;
        float pt[3];
        dtStatus st = query->findNearestPoly(&p.x, &ext.x, &filter, &ref, pt);
        if (dtStatusFailed(st) || ref == 0) return 0;
        out = Vec3(pt[0], pt[1], pt[2]);
        return ref;
    }
};

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::Build(const NavBuildInput& in, std::string* error) {
    std::string err;
    std::vector<unsigned char> data;
    if (!BuildNavTileData(in, data, err)) {
        if (error) *error = std::move(err);
        return nullptr;
    }
    return FromTileData(in, data, error);
}

namespace {
// Bumped when the baked layout or the way meshes are built changes, so that
// an old bake is never taken for a new one.
constexpr int kBakeVersion = 1;

Json Numbers(std::initializer_list<float> v) {
    Json a = Json::array();
    for (float f : v) a.push_back(f);
    return a;
}

// Every number of the input, as float32 (CBOR keeps their bits).
Json InputJson(const NavBuildInput& in) {
    // Lists keep their order, so the same boxes in another order count as a different layout in
    // FromBaked.
    Json j = Json::object();
    j["agent"] = Numbers({in.agentRadius, in.agentHeight, in.maxClimb, in.cellSize, in.cellHeight});
    Json& f = j["floors"] = Json::array();
    for (auto& x : in.floors)
        f.push_back(Numbers({x.center.x, x.center.y, x.center.z, x.size.x, x.size.y, x.yaw}));
    Json& b = j["boxes"] = Json::array();
    for (auto& x : in.boxes)
        b.push_back(
            Numbers({x.center.x, x.center.y, x.center.z, x.size.x, x.size.y, x.size.z, x.yaw}));
    Json& c = j["circles"] = Json::array();
    for (auto& x : in.circles)
        c.push_back(Numbers({x.center.x, x.center.y, x.center.z, x.radius, x.height}));
    return j;
}
}  // namespace

// Stores the input beside the tile so that FromBaked can tell which layout the tile belongs to. An
// empty result means failure.
std::vector<uint8_t> NavMesh::Bake(const NavBuildInput& in, std::string* error) {
    std::string err;
    std::vector<unsigned char> data;
    if (!BuildNavTileData(in, data, err)) {
        if (error) *error = std::move(err);
        return {};
    }
    Json j = Json::object();
    j["version"] = kBakeVersion;
    j["input"] = InputJson(in);
    j["tile"] = Json::binary(std::vector<uint8_t>(data.begin(), data.end()));
    if (error) error->clear();
    return PackJson(j);
}

std::unique_ptr<NavMesh> NavMesh::FromBaked(std::span<const uint8_t> baked, const NavBuildInput& in,
                                            std::string* error) {
    auto fail = [&](std::string e) {
        if (error) *error = std::move(e);
        return nullptr;
    };
    Json j;
    try {
        j = UnpackJson(baked);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    // A missing version reads as 0 and so fails to match. The tile's type is checked here because
    // get_binary below needs a binary value.
    if (!j.is_object() || j.value("version", 0) != kBakeVersion || !j.contains("input") ||
        !j.contains("tile") || !j["tile"].is_binary())
        return fail("not a baked walk mesh of this version");
    // Compares number by number with the layout now in use: a bake made with agent radius 0.5 is
    // refused for 0.6.
    if (j["input"] != InputJson(in)) return fail("baked from another layout");
    const auto& bin = j["tile"].get_binary();
    return FromTileData(in, std::vector<unsigned char>(bin.begin(), bin.end()), error);
}

std::unique_ptr<NavMesh> NavMesh::FromTileData(const NavBuildInput& in,
                                               const std::vector<unsigned char>& data,
                                               std::string* error) {
    auto fail = [&](std::string e) {
        if (error) *error = std::move(e);
        return nullptr;
    };
    if (data.empty()) return fail("no walk mesh data");
    auto impl = std::make_unique<Impl>();
    impl->radius = in.agentRadius;
    impl->height = in.agentHeight;
    impl->cell = in.cellSize;
    impl->mesh = dtAllocNavMesh();
    impl->query = dtAllocNavMeshQuery();
    if (!impl->mesh || !impl->query) return fail("out of memory for the walk mesh");
    // The mesh will free the tile itself with Detour's allocator, as DT_TILE_FREE_DATA asks, so
    // the bytes are copied out of the vector into memory from dtAlloc.
    auto* raw = static_cast<unsigned char*>(dtAlloc(int(data.size()), DT_ALLOC_PERM));
    if (!raw) return fail("out of memory for the walk mesh");
    std::memcpy(raw, data.data(), data.size());
    if (dtStatusFailed(impl->mesh->init(raw, int(data.size()), DT_TILE_FREE_DATA))) {
        // A refused tile has not changed hands, so it is freed here.
        dtFree(raw);
        return fail("walk mesh data was refused");
    }
    if (dtStatusFailed(impl->query->init(impl->mesh, kMaxNodes)))
        return fail("walk mesh query could not start");
    // The filter passes polygons that have the lowest flag bit set; tile data without that flag
    // would load but give queries nothing to stand on.
    impl->filter.setIncludeFlags(1);
    impl->filter.setExcludeFlags(0);
    const dtNavMesh* m = impl->mesh;
    if (const dtMeshTile* t = m->getTile(0); t && t->header) impl->polys = t->header->polyCount;
    if (error) error->clear();
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

int NavMesh::PolygonCount() const {
    return impl_->polys;
}
float NavMesh::agentRadius() const {
    return impl_->radius;
}

std::optional<Vec3> NavMesh::NearestPoint(const Vec3& p, float maxDistance) const {
    if (!Finite(p) || !std::isfinite(maxDistance) || maxDistance < 0) return std::nullopt;
    // Height gets at least two cells of slack, so a small maxDistance does not miss a floor
    // slightly above or below: 0.1 with cells of 0.2 searches 0.4 up and down.
    const float up = std::max(maxDistance, 2 * impl_->cell);
    Vec3 out;
    // A hit 0.9 away on both x and z is inside the box for maxDistance 1 but about 1.27 off, so
    // the next test drops it.
    if (!impl_->Nearest(p, Vec3(maxDistance, up, maxDistance), out)) return std::nullopt;
    // The search box is square; the answer must lie within the radius.
    if (Flat(p, out) > maxDistance + 1e-4f || std::abs(p.y - out.y) > up) return std::nullopt;
    return out;
}

// Works in two stages: a corridor of polygons from start to end, then the corners of the shortest
// line through it. Both ends are first snapped to the mesh, and a failure at either stage returns
// a path without corners.
NavPath NavMesh::FindPath(const Vec3& from, const Vec3& to) const {
    NavPath path;
    if (!Finite(from) || !Finite(to)) return path;
    const Impl& I = *impl_;
    Vec3 start, end;
    dtPolyRef startRef = I.Nearest(from, I.StartExtents(), start);
    if (!startRef) return path;
    dtPolyRef endRef = I.Nearest(to, I.StartExtents(), end);
    if (!endRef) {
        // Far off the mesh: head for the nearest walkable point there is.
        endRef = I.Nearest(to, Vec3(1000, 1000, 1000), end);
        if (!endRef) return path;
    }
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    dtStatus st = I.query->findPath(startRef, endRef, &start.x, &end.x, &I.filter, polys, &npolys,
                                    kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return path;
    // When the goal cannot be reached, Detour returns the corridor to the polygon nearest it, so
    // the last polygon has to be compared with the wanted one.
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[npolys - 1] != endRef;
    // The corner search needs an end inside the corridor, so the end is moved to the closest point
    // of the last polygon reached.
    if (polys[npolys - 1] != endRef) {
        float c[3];
        bool over = false;
        if (dtStatusSucceed(I.query->closestPointOnPoly(polys[npolys - 1], &end.x, c, &over)))
            end = Vec3(c[0], c[1], c[2]);
    }
    // A point within the agent's clearance of the mesh counts as reached.
    if (Flat(end, to) > I.radius + I.cell) partial = true;
    float straight[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int n = 0;
    st = I.query->findStraightPath(&start.x, &end.x, polys, npolys, straight, flags, refs, &n,
                                   kMaxCorners);
    if (dtStatusFailed(st) || n == 0) return path;
    path.corners.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        path.corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) partial = true;
    path.status = partial ? PathStatus::Partial : PathStatus::Complete;
    return path;
}

// Slides from the start towards the target, stopping or gliding at the mesh's edges rather than
// crossing them. If the start is off the mesh or the query fails, from comes back unchanged.
Vec3 NavMesh::MoveAlong(const Vec3& from, const Vec3& to) const {
    if (!Finite(from) || !Finite(to)) return from;
    const Impl& I = *impl_;
    Vec3 start;
    dtPolyRef ref = I.Nearest(from, I.StartExtents(), start);
    if (!ref) return from;
    float result[3];
    dtPolyRef visited[16];
    int nvisited = 0;
    if (dtStatusFailed(I.query->moveAlongSurface(ref, &start.x, &to.x, &I.filter, result, visited,
                                                 &nvisited, 16)) ||
        nvisited == 0)
        return from;
    // moveAlongSurface does not settle the height, so it is taken from the last polygon visited;
    // if that fails, the height already in result stays.
    float h = result[1];
    if (dtStatusSucceed(I.query->getPolyHeight(visited[nvisited - 1], result, &h))) result[1] = h;
    return Vec3(result[0], result[1], result[2]);
}

}  // namespace qv
