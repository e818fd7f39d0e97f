// The battle camera's room framing, read back through the camera's own
// projection: what the screen's edges show of the ground.
#include "shell/camera_frame.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/render_components.h"
#include "platform/ui/camera_math.h"

namespace qv {
namespace {

struct Shot {
    float w, h;
};

// Where the screen point (px, py) meets the ground y 0.
Vec3 Ground(const CameraView& v, float px, float py) {
    Vec3 o, d;
    // The ray through a screen point is followed down to the ground: height o.y + t * d.y is 0 at
    // t = -o.y / d.y. From height 10 with d.y = -0.5, t is 20.
    ScreenPointToRay(v, {px, py}, o, d);
    // A level or rising ray has no ground ahead of it, and dividing by a d.y near 0 would give
    // nonsense. The far z of 1e9 lies beyond the rooms here, so a caller that compares z with zmax
    // skips such a row.
    if (d.y > -1e-4f) return Vec3(0, 0, 1e9f);
    return o + d * (-o.y / d.y);
}

class Frame : public ::testing::Test {
  protected:
    // Frames the room from the lens alone, moves the camera to the answer and returns the
    // resulting view. With no answer the test is marked failed but runs on, with the camera left
    // at the origin.
    CameraView Place(const Shot& s, const RoomBox& room, const Vec3& hero) {
        // Clears the place left by an earlier call, so an old position can't pass for a new
        // answer.
        cam_->transform().setPosition(Vec3(0));
        CameraLens lens{cam_->transform().rotation(), cam_->fieldOfView, s.w / s.h};
        auto c = FrameRoom(lens, room, kMargin, hero);
        EXPECT_TRUE(c.has_value());
        if (c) cam_->transform().setPosition(*c);
        return MakeCameraView(*cam_, s.w, s.h);
    }
    void SetUp() override {
        GameObject* g = e_.Create("Cam");
        cam_ = g->AddComponent<Camera>();
        cam_->fieldOfView = 40;
        // Pitched 60 degrees down with no turn about y, so a screen row shows a line of ground at
        // one z. The row-by-row checks rest on this.
        g->transform().setEulerAngles({60, 0, 0});
    }
    static constexpr float kMargin = 0.5f;
    Engine e_;
    Camera* cam_ = nullptr;
};

// Width over height is 0.5625 for the first two, about 0.46 for the third and about 1.78 for the
// last, so both tall and wide screens are framed.
const Shot kShots[] = {{540, 960}, {1080, 1920}, {1170, 2532}, {1280, 720}};

TEST_F(Frame, NoRowOfTheRoomShowsLandAtTheSidesAndTheWidthIsFilled) {
    const RoomBox room{-7, 7, -9, 9, 0};
    for (const Shot& s : kShots) {
        CameraView v = Place(s, room, {0, 0, -7});  // the hero at the room's start
        float widest = 0;
        // Steps of a 64th of the height give 65 rows, counting both the bottom and the top edge.
        for (float py = 0; py <= s.h; py += s.h / 64) {
            const Vec3 l = Ground(v, 0, py), r = Ground(v, s.w, py);
            // Rows that show ground south or north of the room don't count. Testing the left end
            // is enough, since both ends of a row share one z.
            if (l.z < room.zmin - 0.01f || l.z > room.zmax) continue;
            EXPECT_GE(l.x, room.xmin - kMargin - 0.01f) << s.w << "x" << s.h << " row " << py;
            EXPECT_LE(r.x, room.xmax + kMargin + 0.01f) << s.w << "x" << s.h << " row " << py;
            widest = std::max(widest, r.x - l.x);
        }
        // The limits above would also hold for a camera far too close. This asks that some row
        // fills the room and both margins: 14 + 2 * 0.5 = 15.
        EXPECT_NEAR(widest, room.xmax - room.xmin + 2 * kMargin, 0.05f) << s.w << "x" << s.h;
    }
}

TEST_F(Frame, AShortRoomIsShownWholeFromItsSouthEdgeAndTheCameraHoldsStill) {
    const RoomBox room{-7, 7, -9, 9, 0};
    const Shot s{540, 960};
    CameraView start = Place(s, room, {0, 0, -7});
    // Screen y counts up from the bottom, so py 0 is the nearest ground and s.h the farthest.
    EXPECT_NEAR(Ground(start, s.w / 2, 0).z, room.zmin, 0.01f)
        << "the south edge on the bottom row";
    Vec2 north;
    ASSERT_TRUE(WorldToScreen(start, {0, 0, room.zmax}, north));
    EXPECT_LT(north.y, s.h) << "the north edge in view";
    // The hero walks 13 units north, yet the camera's z must not move, as the room already fits.
    CameraView later = Place(s, room, {0, 0, 6});
    EXPECT_FLOAT_EQ(later.position.z, start.position.z);
}

TEST_F(Frame, ALongRoomIsFollowedWithTheViewKeptInsideIt) {
    const RoomBox room{-7, 7, -40, 40, 0};
    const Shot s{540, 960};
    // Kept in rising order, because the loop also checks that the camera never steps back as the
    // hero goes north. The first and last stand on the room's edges, where the view has to stop
    // short of the hero.
    const float zs[] = {-40, -30, 0, 1, 30, 40};
    float last = -1e9f;
    for (float z : zs) {
        CameraView v = Place(s, room, {0, 0, z});
        EXPECT_GE(Ground(v, s.w / 2, 0).z, room.zmin - 0.01f) << z;
        EXPECT_LE(Ground(v, s.w / 2, s.h).z, room.zmax + 0.01f) << z;
        EXPECT_GE(v.position.z, last);
        last = v.position.z;
    }
    CameraView a = Place(s, room, {0, 0, 0}), b = Place(s, room, {0, 0, 1});
    EXPECT_NEAR(b.position.z - a.position.z, 1.f, 1e-3f) << "it follows the hero in the middle";
}

TEST_F(Frame, TheHeroAtASideWallStaysOnScreen) {
    const RoomBox room{-7, 7, -9, 9, 0};
    const Shot s{540, 960};
    // The hero is 0.4 from a side wall and 0.5 from the south edge. Near rows show less ground
    // than far ones, so a view fitted to the room's width can be too narrow here.
    for (float x : {-6.6f, 6.6f}) {
        CameraView v = Place(s, room, {x, 0, -8.5f});
        Vec2 p;
        ASSERT_TRUE(WorldToScreen(v, {x, 0, -8.5f}, p));
        EXPECT_GT(p.x, 0);
        EXPECT_LT(p.x, s.w);
    }
}

TEST_F(Frame, ACorridorBlendsTheTwoRoomsAndATurnedCameraIsNotFramed) {
    const RoomBox a{-7, 7, -9, 9, 0}, b{-7, 7, 15, 33, 0};
    CameraLens lens{cam_->transform().rotation(), 40, 0.5625f};
    // z 12 lies in the gap between the rooms, which end at 9 and begin at 15.
    const Vec3 hero(0, 0, 12);
    auto fa = FrameRoom(lens, a, kMargin, hero), fb = FrameRoom(lens, b, kMargin, hero);
    auto mid = FrameRoomView(lens, {a, b, 0.5f}, kMargin, hero);
    ASSERT_TRUE(fa && fb && mid);
    // At a blend of 0.5 the camera's z is halfway between the two framings for the same hero.
    EXPECT_NEAR(mid->z, 0.5f * (fa->z + fb->z), 1e-3f);
    // With a turn of 30 degrees a screen row no longer runs along x, so the fit by rows doesn't
    // apply and no position comes back.
    lens.rotation = QuatFromEuler({60, 30, 0});
    EXPECT_FALSE(FrameRoom(lens, a, kMargin, hero));
    lens.rotation = QuatFromEuler({-30, 0, 0});
    EXPECT_FALSE(FrameRoom(lens, a, kMargin, hero)) << "looking up";
    EXPECT_FALSE(FrameRoom(CameraLens{}, RoomBox{}, kMargin, hero)) << "an empty room";
}

// A kept height frames exactly as the search does: rooms and screens in turn,
// more of them than the cache keeps, twice over.
TEST_F(Frame, AKeptFitFramesBitForBitAsTheSearch) {
    // One cache serves the whole test, so a height kept for one room or screen shape would show up
    // as a wrong answer for another.
    RoomFitCache fit;
    const RoomBox rooms[] = {{-7, 7, -9, 9, 0}, {-7, 7, 15, 33, 0}, {-4, 4, 0, 40, 0}};
    const Vec3 heroes[] = {Vec3(0, 0, 0), Vec3(3, 0, 20), Vec3(-2, 0, 35)};
    // The second pass asks again for fits that the first has already stored or pushed out.
    for (int pass = 0; pass < 2; ++pass)
        for (const Shot& s : kShots)
            for (const RoomBox& room : rooms)
                for (const Vec3& hero : heroes) {
                    CameraLens lens{cam_->transform().rotation(), 40, s.w / s.h};
                    const auto want = FrameRoom(lens, room, kMargin, hero);
                    const auto got = FrameRoom(lens, room, kMargin, hero, &fit);
                    // Both must agree on whether there is an answer at all before either is read.
                    ASSERT_EQ(want.has_value(), got.has_value());
                    if (want) {
                        // Compared by bits, not within a tolerance: the cache may save work but
                        // must not alter the result.
                        EXPECT_TRUE(SameBits(*want, *got)) << s.w << "x" << s.h;
                    }
                }
}

}  // namespace
}  // namespace qv
