// A thousand shots at random angles on a dense board: no ball escapes, tunnels, lingers or is lost.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "board/BlockView.h"
#include "scenes/FieldFixture.h"

using Tolvaris::GameComponents::BallView::BallView;
using Tolvaris::GameComponents::MapGenerator::BlockView;
using Tolvaris::GameComponents::MapStore::BlockData;

namespace {

// A ball's life on the field is bounded: its upward speed never falls under speed * sin(8°), about
// 2.1 units/s at the lowest speed, so going up and down the 13-row board takes at most ~12.5 s, and
// every block contact between two such crossings costs a block one health. With at most 3 balls a
// shot and 54 blocks of health 4, 40 s is far above any honest path and catches a trapped ball.
constexpr float kMaxBallSeconds = 40;

std::vector<BlockData> DenseBoard(std::mt19937& random) {
    std::vector<BlockData> blocks;
    for (int row = 3; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            const int kind = random() % 7 == 0 ? 3 : (random() % 5 == 0 ? 2 : 1);
            blocks.push_back({column, row, kind, kind == 3 ? 1 : 1 + static_cast<int>(random() % 4)});
        }
    }
    return blocks;
}

TEST(Soak, ThousandShotsKeepEveryBallInsideAndAccountedFor) {
    TestSupport::FieldFixture f;
    int gained = 0;
    f.blocks->Actions().addBall = [&](int n) { gained += n; };
    std::mt19937 random(2026);
    const float r = f.layout.ballRadius;
    const float half = f.layout.HalfWidth();
    const float blockHalf = f.layout.blockColliderSize * f.layout.cellSize / 2;
    int owned = 3;
    for (int shot = 0; shot < 1000; ++shot) {
        if (f.field.mapGenerator->ActiveBlocks().size() < 20) f.Place(DenseBoard(random));
        owned = 3;
        gained = 0;
        f.field.canonView->Setup(owned);
        const float angle = std::uniform_real_distribution<float>(-80, 80)(random) * 0.0174533f;
        f.field.canonView->Shoot({-std::sin(angle), std::cos(angle)});
        int frames = 0;
        while (f.field.canonView->Shooting() || f.field.canonView->Bouncing() || f.field.gainEffects->Effecting()) {
            f.world.Step();
            ++frames;
            ASSERT_LT(frames, kMaxBallSeconds * 60) << "shot " << shot << " never ended";
            // Items add to the owner's count only through the game; here they are counted apart.
            ASSERT_EQ(f.field.canonView->BallCountRemain(), owned) << "shot " << shot;
            const auto blocks = f.field.mapGenerator->ActiveBlocks();
            for (auto* pooled : f.field.canonView->BallPool().GetPooler(f.field.canonView->ballView).ListActive()) {
                const Platform::Vector3 p = static_cast<BallView*>(pooled)->WorldPosition();
                ASSERT_GT(p.x, -half + r - 0.05f) << "shot " << shot;
                ASSERT_LT(p.x, half - r + 0.05f) << "shot " << shot;
                ASSERT_GT(p.y, -1.0f) << "shot " << shot;
                ASSERT_LT(p.y, f.layout.TopY() - r + 0.05f) << "shot " << shot;
                for (BlockView* block : blocks) {
                    if (block->BlockType() != 1) continue;  // square blocks: a ball centre never gets inside
                    const Platform::Vector3 c = block->WorldPosition();
                    const bool inside = std::fabs(p.x - c.x) < blockHalf - 0.02f && std::fabs(p.y - c.y) < blockHalf - 0.02f;
                    ASSERT_FALSE(inside) << "shot " << shot << " ball inside block at " << c.x << "," << c.y;
                }
            }
        }
        ASSERT_EQ(f.ballCount.Value(), owned) << "shot " << shot;
    }
}

}  // namespace
