// The bots' aims.
#include "scenes/GameBot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "board/BlockView.h"
#include "platform/core/Math.h"

namespace BrickVolley {

using namespace Tolvaris::GameComponents;

// Names must match exactly. The seed goes unused for "aim", which draws nothing at random.
std::unique_ptr<GameBot> GameBot::Create(const std::string& name, uint64_t seed) {
    if (name == "random") return std::make_unique<RandomBot>(seed);
    if (name == "aim") return std::make_unique<AimBot>();
    if (name == "search") return std::make_unique<SearchBot>(seed);
    return nullptr;
}

namespace {
// The distribution is made anew for each draw, so the bot's generator holds all the random state
// that carries over between draws.
float Draw(std::mt19937_64& random) { return std::uniform_real_distribution<float>(0, 1)(random); }
}  // namespace

float RandomBot::ChooseAim(HeadlessGame& /*game*/) { return Draw(_random); }

std::optional<float> AimBot::AimAtLowestBlock(HeadlessGame& game) {
    const PlayScene& play = game.Scene();
    const auto* requireClear = play.field.mapGenerator->blockAttributeDefine
                                   ? play.field.mapGenerator->blockAttributeDefine->RequireClearAttribute()
                                   : nullptr;
    const Platform::Vector2 from = play.field.canonView->ShootPoint();
    const MapGenerator::BlockView* target = nullptr;
    for (const MapGenerator::BlockView* block : play.field.mapGenerator->ActiveBlocks()) {
        if (!block->HasAttribute(requireClear)) continue;
        if (!target) {
            target = block;
            continue;
        }
        const int row = block->GridPosition().y, targetRow = target->GridPosition().y;
        const float distance = std::abs(block->WorldPosition().x - from.x);
        const float targetDistance = std::abs(target->WorldPosition().x - from.x);
        // The smaller row wins, then the smaller sideways distance to the shoot point: of two
        // blocks in row 2 at distances 1.5 and 0.5 the second is taken. A full tie keeps the block
        // found first.
        if (row < targetRow || (row == targetRow && distance < targetDistance)) target = block;
    }
    if (!target) return std::nullopt;
    // The arguments of atan2 below are swapped (x first) to measure from the vertical: an offset
    // of (1, 1) gives 45 degrees and (-1, 1) gives -45.
    const Platform::Vector2 to = target->WorldPosition().XY() - from;
    // Degrees from straight up, positive to the right.
    const float angle = std::atan2(to.x, to.y) * Platform::Mathf::kRad2Deg;
    return game.PercentOf(angle);
}

// With no block to aim at, the shot takes the middle of the interface range.
float AimBot::ChooseAim(HeadlessGame& game) { return AimAtLowestBlock(game).value_or(0.5f); }

double SearchBot::Evaluate(HeadlessGame& game) {
    switch (game.Outcome()) {
        // The huge offset puts any win above every running position and any loss below, while the
        // score still ranks wins or losses among themselves.
        case GameOutcome::Won: return 1e12 + game.Score();
        case GameOutcome::Lost: return -1e12 + game.Score();
        case GameOutcome::Running: break;
    }
    // Health left is what the coming turns must still break; every ball owned breaks more of it,
    // and a board close to the bottom line is one turn from a loss.
    double value = -static_cast<double>(game.RemainingHealth()) + 3.0 * game.Balls() + 0.01 * game.Score();
    const int space = game.BottomSpace();
    // A space of 1 costs 25 and a space of 0 costs 50, as much as that many points of remaining
    // health.
    if (space >= 0 && space <= 1) value -= 25.0 * (2 - space);
    return value;
}

float SearchBot::ChooseAim(HeadlessGame& game) {
    std::vector<float> aims;
    // Takes the middle of 15 equal slices: 0.033, 0.1 and so on up to 0.967, with 0.5 as the
    // eighth.
    for (int i = 0; i < kEvenAims; ++i) aims.push_back((i + 0.5f) / kEvenAims);
    for (int i = 0; i < kRandomAims; ++i) aims.push_back(Draw(_random));
    if (const auto aimed = AimBot::AimAtLowestBlock(game)) aims.push_back(*aimed);

    HeadlessGame::Trial trial(game);
    float best = aims.front();
    double bestValue = -std::numeric_limits<double>::infinity();
    for (const float aim : aims) {
        game.PlayTurn(aim);
        const double value = Evaluate(game);
        // Must follow Evaluate, which reads the position the turn led to, and must precede the
        // next PlayTurn so that every aim starts from the same position.
        trial.TakeBack();
        // A strict comparison keeps the earlier aim on a tie, so the even spread is preferred to
        // the random draws and the direct aim.
        if (value > bestValue) {
            bestValue = value;
            best = aim;
        }
    }
    return best;
}

}  // namespace BrickVolley
