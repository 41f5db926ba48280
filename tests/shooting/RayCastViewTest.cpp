// The aim line: wall hits and bounces, path points, dot layout, and the segment intersection.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "shooting/RayCastView.h"
#include "support/TestWorld.h"
#include "ui/MathUtilities.h"

using Packs::MathUtilities;
using Platform::Prefab;
using Platform::SceneObject;
using Platform::Vector2;
using Tolvaris::GameComponents::RayCastView::DotView;
using Tolvaris::GameComponents::RayCastView::RayCastView;

namespace {

// Compares each component with a tolerance, as the points come from normalised directions and
// float intersections. The optional text names the failing case inside loops.
void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what = {}) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
}

// Borders at x = +-5.5, top 10.5, bottom 0.5 with a ball radius of 0.5: the centre's walls are
// x = +-5, y = 10 and y = 0.
struct AimFixture : ::testing::Test {
    AimFixture() {
        dotPrefab = std::make_unique<Prefab>("Dot", [](SceneObject& root) { root.AddComponent<DotView>(); });
        bigDotPrefab = std::make_unique<Prefab>("BigDot", [](SceneObject& root) { root.AddComponent<DotView>(); });
        // Instantiated without a parent, so the templates do not appear among the aim object's
        // children, which are what Shown looks through. Their names are the kinds it filters by.
        smallTemplate = &dotPrefab->Instantiate();
        bigTemplate = &bigDotPrefab->Instantiate();
        aimObject = &world.Create("aim");
        // Enabling the view hides both templates, so they have to be assigned before the object
        // becomes active.
        aimObject->SetActive(false);
        view = &aimObject->AddComponent<RayCastView>();
        // One coordinate of each border counts: x for the sides, y for top and bottom. The other
        // is set to an odd value so that a mix-up would move the walls and show in the results.
        view->borderLeft = &Border("left", {-5.5f, 3});
        view->borderRight = &Border("right", {5.5f, 7});
        view->borderTop = &Border("top", {1, 10.5f});
        view->borderBot = &Border("bottom", {-2, 0.5f});
        view->ballRadius = 0.5f;
        view->dotSpace = 1;
        view->maxLength = 100;
        view->dotView = smallTemplate->GetComponent<DotView>();
        view->bigDotView = bigTemplate->GetComponent<DotView>();
        aimObject->SetActive(true);
    }

    SceneObject& Border(const std::string& name, Vector2 at) {
        SceneObject& border = world.Create(name);
        border.GetTransform().SetPosition(at);
        return border;
    }

    // Positions of the dots on screen made from one template, in the order they were laid.
    std::vector<Vector2> Shown(const std::string& kind) const {
        std::vector<Vector2> points;
        for (size_t i = 0; i < aimObject->ChildCount(); ++i) {
            const SceneObject& dot = aimObject->Child(i);
            // Dots put away stay children of the aim object but are inactive, so they are left out
            // here while ChildCount still includes them.
            if (dot.Name() == kind && dot.ActiveSelf()) points.push_back(dot.GetTransform().Position().XY());
        }
        return points;
    }

    TestSupport::TestWorld world;
    std::unique_ptr<Prefab> dotPrefab, bigDotPrefab;
    SceneObject* smallTemplate = nullptr;
    SceneObject* bigTemplate = nullptr;
    SceneObject* aimObject = nullptr;
    RayCastView* view = nullptr;
};

TEST(MathUtilities, IntersectsOnlyStrictlyInsideBothSegments) {
    struct Case {
        MathUtilities::Segment a, b;
        bool hits;
        Vector2 point;
    };
    // In the first case y = x and y = 4 - x meet at x = 2; in the second the horizontal y = 1
    // crosses the vertical x = 2. The others must return an empty result, including those where
    // one segment merely touches the end of the other.
    const Case cases[] = {
        {{{0, 0}, {4, 4}}, {{0, 4}, {4, 0}}, true, {2, 2}},
        {{{-1, 1}, {3, 1}}, {{2, -5}, {2, 5}}, true, {2, 1}},
        {{{0, 0}, {1, 0}}, {{1, -1}, {1, 1}}, false, {}},   // at the end of the first
        {{{0, 0}, {2, 0}}, {{1, 0}, {1, 3}}, false, {}},    // at the start of the second
        {{{0, 0}, {1, 0}}, {{2, -1}, {2, 1}}, false, {}},   // the lines cross beyond the first
        {{{0, 0}, {5, 0}}, {{0, 1}, {5, 1}}, false, {}},    // parallel
        {{{0, 0}, {5, 0}}, {{-1, 0}, {6, 0}}, false, {}},   // on one line
        {{{1, 1}, {1, 1}}, {{0, 0}, {2, 2}}, false, {}},    // no direction
    };
    for (const Case& c : cases) {
        const auto hit = MathUtilities::IntersectionOfLineSegment(c.a, c.b);
        ASSERT_EQ(hit.has_value(), c.hits) << c.a.first.x << "," << c.a.first.y << " " << c.b.first.x;
        if (hit) ExpectNear(*hit, c.point);
    }
}

TEST(MathUtilities, LineMeetsPlane) {
    // The arguments are a point and direction of the line, then a point and normal of the plane.
    // The plane is y = 7, and its normal has length 2 and points against the line, so neither the
    // length nor the sign of the normal may affect the result.
    const Platform::Vector3 p =
        MathUtilities::IntersectionOfLineAndPlane({0, 0, 0}, {0, 1, 0}, {3, 7, 0}, {0, -2, 0});
    EXPECT_NEAR(p.y, 7, 1e-5);
    EXPECT_NEAR(p.x, 0, 1e-5);
    // This line runs along y = 2 and never meets the plane y = 5. The function then returns the
    // line's own starting point.
    const Platform::Vector3 parallel =
        MathUtilities::IntersectionOfLineAndPlane({1, 2, 0}, {1, 0, 0}, {0, 5, 0}, {0, 1, 0});
    EXPECT_EQ(parallel, (Platform::Vector3{1, 2, 0}));
}

TEST_F(AimFixture, StraightUpBouncesStraightDownOntoTheBottomLine) {
    const RayCastView::CollideData hit = view->GetDataCollideWithBorder({0, 1}, {0, 1});
    ExpectNear(hit.point, {0, 10});
    ExpectNear(hit.direction, {0, -1});
    // The path holds the start, the first hit and the hit after the bounce. The way down passes
    // the start at y = 1 and goes on to the wall at y = 0.
    const std::vector<Vector2> lines = view->GetLines({0, 1}, {0, 1});
    ASSERT_EQ(lines.size(), 3u);
    ExpectNear(lines[0], {0, 1});
    ExpectNear(lines[1], {0, 10});
    ExpectNear(lines[2], {0, 0});
}

TEST_F(AimFixture, AtACornerTheTopHitWinsOverTheSide) {
    // From (0, 5) at 45 degrees the side x = 5 and the top y = 10 are equally far away. The top
    // flips y and a side flips x, so the returned direction tells which wall was chosen, and that
    // the two flips are not combined.
    const Vector2 diagonal = Vector2(1, 1).Normalized();
    const RayCastView::CollideData hit = view->GetDataCollideWithBorder({0, 5}, diagonal);
    ExpectNear(hit.point, {5, 10});
    EXPECT_EQ(hit.direction, (Vector2{diagonal.x, -diagonal.y}));
}

TEST_F(AimFixture, NearestWallDecidesAndSideHitsFlipX) {
    struct Case {
        Vector2 from, dir, point, after;
    };
    const Vector2 steep = Vector2(1, 4).Normalized();
    const Vector2 flat = Vector2(-4, 1).Normalized();
    const Vector2 down = Vector2(1, -1).Normalized();
    // The steep ray rises 8 while moving 2 across, so it meets the top at (2, 10); it would reach
    // x = 5 only at y = 22. The flat one moves 5 left and rises 1.25, to 3.25. In the last case
    // the top is met at x = 10, beyond the right wall, so the walls are not cut off at the
    // corners.
    const Case cases[] = {
        {{0, 5}, {1, 0}, {5, 5}, {-1, 0}},                          // y = 0: only the side wall
        {{0, 5}, {-1, 0}, {-5, 5}, {1, 0}},
        {{0, 2}, steep, {2, 10}, {steep.x, -steep.y}},               // top before the side
        {{0, 2}, flat, {-5, 3.25f}, {-flat.x, flat.y}},              // side before the top
        {{0, 3}, down, {3, 0}, {down.x, -down.y}},                   // down onto the bottom wall
        {{5, 5}, Vector2(1, 1).Normalized(), {10, 10}, Vector2(1, -1).Normalized()},  // own start point ignored
    };
    for (const Case& c : cases) {
        const RayCastView::CollideData hit = view->GetDataCollideWithBorder(c.from, c.dir);
        ExpectNear(hit.point, c.point, "from " + std::to_string(c.from.x) + "," + std::to_string(c.from.y));
        ExpectNear(hit.direction, c.after);
    }
}

TEST_F(AimFixture, WithoutAHitTheRayRunsItsFullReach) {
    // The start lies above the top wall and the ray points away from it. The result is a point 100
    // units along the ray, 50 + 100 = 150, with the direction unchanged.
    const RayCastView::CollideData miss = view->GetDataCollideWithBorder({0, 50}, {0, 1});
    ExpectNear(miss.point, {0, 150});
    ExpectNear(miss.direction, {0, 1});
}

TEST_F(AimFixture, HorizontalPathBouncesBetweenTheSides) {
    const std::vector<Vector2> lines = view->GetLines({0, 5}, {1, 0});
    ASSERT_EQ(lines.size(), 3u);
    ExpectNear(lines[1], {5, 5});
    // The second leg starts exactly on the right wall and must not count that wall as its next
    // hit.
    ExpectNear(lines[2], {-5, 5});
}

TEST(RayCastView, GetPointWalksTheSegments) {
    // The segments are 3 and 4 long, 7 in all. A distance of 5 uses up the first and goes 2 into
    // the second, giving (3, 2). Distances below 0 or above 7 end at the first or last point, a
    // single point is returned as it is, and an empty path gives the origin.
    const std::vector<Vector2> lines{{0, 0}, {3, 0}, {3, 4}};
    const std::pair<float, Vector2> cases[] = {{0, {0, 0}},  {1.5f, {1.5f, 0}}, {3, {3, 0}},  {5, {3, 2}},
                                               {7, {3, 4}},  {100, {3, 4}},     {-1, {0, 0}}};
    for (const auto& [distance, point] : cases) ExpectNear(RayCastView::GetPoint(lines, distance), point, std::to_string(distance));
    ExpectNear(RayCastView::GetPoint({{2, 2}}, 5), {2, 2});
    ExpectNear(RayCastView::GetPoint({}, 5), {0, 0});
}

TEST_F(AimFixture, EnablingHidesBothTemplates) {
    EXPECT_FALSE(smallTemplate->ActiveSelf());
    EXPECT_FALSE(bigTemplate->ActiveSelf());
}

TEST_F(AimFixture, DotsCoverTheFirstSegmentAndHalfTheNextWithABigDotAtTheBounce) {
    view->Show({0, 1}, {0, 1});
    // 9 up to the top wall, 10 back down, half of which is dotted: total 14.
    const std::vector<Vector2> small = Shown("Dot");
    // With a spacing of 1 the dots sit at distances 0 to 13; none is laid at the full 14. Distance
    // 9 falls on the bounce, so a small dot lies there together with the big one, and distance 13
    // is 4 below the top, at y = 6.
    ASSERT_EQ(small.size(), 14u);
    for (int k = 0; k <= 9; ++k) ExpectNear(small[k], {0, 1.0f + k}, std::to_string(k));
    ExpectNear(small[10], {0, 9});
    ExpectNear(small[13], {0, 6});
    const std::vector<Vector2> big = Shown("BigDot");
    ASSERT_EQ(big.size(), 1u);
    ExpectNear(big[0], {0, 10});
}

TEST_F(AimFixture, DotCountsFollowSpacingAndMaximumLength) {
    struct Case {
        std::vector<Vector2> lines;
        float dotSpace, maxLength, factor;
        std::vector<Vector2> small;
        size_t big;
    };
    // The dotted lengths are 2 + 0.5 = 2.5, then 50 limited to 5, then 2 + 2 = 4, then 3. In the
    // second case the dot at 6 is the first past the limit and is still laid. Paths of three
    // points have one inner point and so one big dot; paths of two points have none.
    const Case cases[] = {
        // Spacing beyond the whole length: only the start dot, plus the big dot.
        {{{0, 0}, {0, 2}, {1, 2}}, 3, 100, 0.5f, {{0, 0}}, 1},
        // The row stops after the first dot beyond the maximum length.
        {{{0, 0}, {0, 50}}, 2, 5, 0.5f, {{0, 0}, {0, 2}, {0, 4}, {0, 6}}, 0},
        // A whole last segment when the factor is 1.
        {{{0, 0}, {0, 2}, {2, 2}}, 1, 100, 1, {{0, 0}, {0, 1}, {0, 2}, {1, 2}}, 1},
        // Two points are never shortened.
        {{{0, 0}, {3, 0}}, 1, 100, 0, {{0, 0}, {1, 0}, {2, 0}}, 0},
    };
    for (const Case& c : cases) {
        view->dotSpace = c.dotSpace;
        view->maxLength = c.maxLength;
        view->rayCastDisPercentFactor = c.factor;
        // Called again without Hide in between, so each call must also clear what the previous
        // case left on screen.
        view->Show(c.lines);
        const std::vector<Vector2> small = Shown("Dot");
        ASSERT_EQ(small.size(), c.small.size()) << c.dotSpace << " " << c.maxLength;
        for (size_t i = 0; i < small.size(); ++i) ExpectNear(small[i], c.small[i]);
        EXPECT_EQ(Shown("BigDot").size(), c.big);
    }
}

TEST_F(AimFixture, HideReturnsEveryDotAndShowingAgainReusesThem) {
    view->Show({0, 1}, {0, 1});
    const size_t made = aimObject->ChildCount();
    view->Hide();
    EXPECT_TRUE(Shown("Dot").empty());
    EXPECT_TRUE(Shown("BigDot").empty());
    // This slanted path is about 9.5 long up to the top and 6.3 to the side. Dotted over 9.5 + 3.2
    // = 12.6 it needs 13 small dots, fewer than the 14 already made, so the child count must not
    // grow.
    view->Show({0, 1}, Vector2(1, 3).Normalized());
    EXPECT_FALSE(Shown("Dot").empty());
    view->Show({0, 1}, {0, 1});
    EXPECT_EQ(aimObject->ChildCount(), made);
    EXPECT_EQ(Shown("Dot").size(), 14u);
}

TEST_F(AimFixture, ANonPositiveSpacingLaysNoSmallDotsAndSaysSo) {
    Platform::LogCapture log;
    // A row that advances by 0 would never reach its end, so the small dots are skipped and an
    // error is logged. The big dot depends on the path's points, not on the spacing, and is still
    // shown.
    view->dotSpace = 0;
    view->Show({0, 1}, {0, 1});
    EXPECT_TRUE(Shown("Dot").empty());
    EXPECT_EQ(Shown("BigDot").size(), 1u);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "RayCastView dotSpace must be above 0"));
}

}  // namespace
