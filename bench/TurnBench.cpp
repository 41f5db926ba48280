// turn100, turn300 and turn1000: a real turn of the game's own play scene, headless, beside plain
// Box2D playing the same shot on a copy of the same board.
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "AllocationCounter.h"
#include "BenchFigure.h"
#include "BoardCopy.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "scenes/GameBot.h"
#include "scenes/HeadlessGame.h"
#include "shooting/BallMoveSpeedController.h"
#include "shooting/CanonView.h"

namespace Bench {

namespace {

using Clock = std::chrono::steady_clock;
using namespace Tolvaris::GameComponents;
using Platform::Vector2;

// A level late in the game: its board is full and its blocks strong, so a thousand balls still
// find blocks to break. The first turn is played as it comes; the second is played once, taken
// back to its ready-to-shoot and played again with the same aim, and that replay is measured:
// the pools (balls, effects, routine frames) then hold what this very turn needs, as in a game
// that has been running a while, so what is left to count is what a steady turn allocates.
constexpr int kLevel = 100;
constexpr int kRepeats = 7;
// Each frame of a turn is this long on both sides; frame counts are turned into simulated seconds
// with it.
constexpr float kFrame = Platform::Time::kDefaultFixedFrameTime;

struct Measured {
    double wallSeconds = 0;
    int frames = 0;
    int64_t ballSteps = 0;  // balls in flight, summed over the physics steps
    uint64_t allocations = 0;
    int framesWithAllocations = 0;
    int healthTaken = 0;
    double box2dMs = 0;                // in Box2D's own step, as it times itself
    double afterLastCatchSeconds = 0;  // the game's frames from its last catch to its ready-to-shoot
    int framesAfterLastCatch = 0;
};

// What plain Box2D needs to play the same shot.
struct Shot {
    int balls = 0;
    Vector2 from;
    Vector2 direction;
    float interval = 0;
    float minSpeed = 0;
    float maxSpeed = 0;
    float increaseStep = 0;
    float timeToIncrease = 0;
    // In degrees; KeepSpeed converts it.
    float minHorizontalAngle = 0;
    float ballRadius = 0;
    Platform::PhysicsMaterial2D ballMaterial;
    uint16_t ballCategory = 0;
    uint16_t ballMask = 0;
    int pooled = 0;  // balls the game's pool holds from earlier turns
};

// Reads everything from the live scene, so it has to run after the cannon is set up for the turn
// and before the shot is fired.
Shot DescribeShot(BrickVolley::HeadlessGame& game, int balls, float aim) {
    BrickVolley::PlayScene& scene = game.Scene();
    CanonView::CanonView& cannon = *scene.field.canonView;
    Shot shot;
    shot.balls = balls;
    shot.from = cannon.ShootPoint();
    const float radians = game.AngleOf(aim) * Platform::Mathf::kDeg2Rad;
    // The angle is measured from straight up, hence sine for x: 0 degrees gives (0, 1) and 30
    // gives about (0.5, 0.87). The length is 1, so Fire can scale it by the speed.
    shot.direction = {std::sin(radians), std::cos(radians)};
    shot.interval = cannon.deltaTimeShootBall;
    const auto& speed = *scene.speedControl;
    shot.minSpeed = speed.minSpeed;
    shot.maxSpeed = speed.maxSpeed;
    shot.increaseStep = speed.increaseStep;
    shot.timeToIncrease = speed.timeToIncrease;
    shot.minHorizontalAngle = cannon.ballView->minHorizontalAngle;
    const auto* circle = cannon.ballView->GetComponent<Platform::CircleCollider2D>();
    shot.ballRadius = circle->Radius();
    shot.ballMaterial = circle->Material();
    // The layer number becomes Box2D's category bit, layer 3 for example the value 8.
    shot.ballCategory = static_cast<uint16_t>(1u << circle->Layer());
    shot.ballMask = circle->CollidesWith();
    // Taken after the warm-up turn, so the plain side starts with as many ready balls as the game
    // has.
    shot.pooled = static_cast<int>(cannon.BallPool().GetPooler(cannon.ballView).Views().size());
    return shot;
}

// The game's side: one turn from the trigger to the next ready-to-shoot, every frame timed.
Measured PlayGameTurn(BrickVolley::HeadlessGame& game, float aim, int& readyCount, bool measured) {
    BrickVolley::PlayScene& scene = game.Scene();
    GameView::GameView& view = *scene.gameView;
    CanonView::CanonView& cannon = *scene.field.canonView;
    Platform::PhysicsWorld2D& world = game.Engine().ActiveScene().Extension<Platform::PhysicsWorld2D>();
    const int ready = readyCount;
    const int64_t remainingBefore = game.RemainingHealth();
    view.StartControlByUi();
    view.SetUiCastAnglePercent(aim);
    view.TriggerShoot();
    view.CancelUiControl();
    Measured m;
    const int frameLimit = static_cast<int>(BrickVolley::HeadlessGame::kTurnRecallSeconds / kFrame);
    while (readyCount == ready && m.frames < frameLimit) {
        const uint64_t steps = world.StepCount();
        const uint64_t allocations = AllocationCounter::Total();
        const Clock::time_point start = Clock::now();
        AllocationCounter::SetTracing(measured);
        game.Step();
        AllocationCounter::SetTracing(false);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        m.wallSeconds += seconds;
        const int inFlight = cannon.ActiveBallCount();
        if (inFlight == 0 && !cannon.Shooting() && m.frames > 0) {
            m.afterLastCatchSeconds += seconds;
            ++m.framesAfterLastCatch;
        }
        const uint64_t made = AllocationCounter::Total() - allocations;
        m.allocations += made;
        if (made) ++m.framesWithAllocations;
        m.ballSteps += static_cast<int64_t>(world.StepCount() - steps) * inFlight;
        if (world.StepCount() != steps) m.box2dMs += world.Box2DWorld().GetProfile().step;
        ++m.frames;
    }
    m.healthTaken = static_cast<int>(remainingBefore - game.RemainingHealth());
    return m;
}

// Plain Box2D: the board's bodies copied, balls pooled as the game pools them (as many made up
// front as its pool holds, a caught one reused first, a new one made when none is free), the
// game's interval, speed climb, speed keeping and catching, blocks that lose one health a
// contact, lasers that hurt their targets at each ball passing, bounce-once items solid all turn.
class PlainTurn : public b2ContactListener {
public:
    PlainTurn(const std::vector<FixtureCopy>& board, const Shot& shot) : _shot(shot), _board(board), _world(b2Vec2(0, 0)) {
        Platform::PhysicsWorld2D::ApplySettings(_world);
        _world.SetContactListener(this);
        _health.reserve(board.size());
        _eaten.assign(board.size(), false);
        for (size_t i = 0; i < board.size(); ++i) {
            const FixtureCopy& copy = board[i];
            b2BodyDef body;
            body.type = copy.type;
            body.position = copy.position;
            body.fixedRotation = true;
            b2FixtureDef fixture;
            fixture.shape = copy.shape.get();
            fixture.density = 1;
            fixture.friction = copy.friction;
            fixture.restitution = copy.restitution;
            fixture.restitutionThreshold = copy.restitutionThreshold;
            fixture.isSensor = copy.sensor;
            fixture.filter = copy.filter;
            fixture.userData.pointer = i + 1;  // 0 stays the balls'
            _bodies.push_back(_world.CreateBody(&body));
            _bodies.back()->CreateFixture(&fixture);
            _health.push_back(copy.role == Role::Block ? copy.health : 0);
        }
        for (int i = 0; i < shot.pooled; ++i) MakeBall();
        _balls.reserve(shot.balls);
        _caught.reserve(shot.balls);
        _broken.reserve(board.size());
    }

    Measured Play() {
        Measured m;
        const Clock::time_point start = Clock::now();
        float speed = _shot.minSpeed;
        float sinceIncrease = 0;
        float sinceFire = 0;
        int fired = 0;
        int inFlight = 0;
        const int frameLimit = static_cast<int>(BrickVolley::HeadlessGame::kTurnRecallSeconds / kFrame);
        // The game fires its first ball in the frame after the trigger.
        _world.Step(Platform::PhysicsWorld2D::kFixedStep, Platform::PhysicsWorld2D::kVelocityIterations,
                    Platform::PhysicsWorld2D::kPositionIterations);
        ++m.frames;
        Fire(speed);
        ++fired;
        ++inFlight;
        while ((fired < _shot.balls || inFlight > 0) && m.frames < frameLimit) {
            _world.Step(Platform::PhysicsWorld2D::kFixedStep, Platform::PhysicsWorld2D::kVelocityIterations,
                        Platform::PhysicsWorld2D::kPositionIterations);
            m.box2dMs += _world.GetProfile().step;
            ++m.frames;
            m.ballSteps += inFlight;
            for (b2Body* ball : _caught) {
                if (!ball->IsEnabled()) continue;
                ball->SetEnabled(false);
                --inFlight;
            }
            _caught.clear();
            for (b2Body* gone : _broken) gone->SetEnabled(false);
            _broken.clear();
            sinceIncrease += kFrame;
            if (sinceIncrease >= _shot.timeToIncrease) {
                sinceIncrease -= _shot.timeToIncrease;
                speed = std::min(_shot.maxSpeed, speed + _shot.increaseStep);
            }
            for (b2Body* ball : _balls) {
                if (ball->IsEnabled()) KeepSpeed(*ball, speed);
            }
            if (fired < _shot.balls) {
                sinceFire += kFrame;
                if (sinceFire >= _shot.interval) {
                    sinceFire = 0;
                    Fire(speed);
                    ++fired;
                    ++inFlight;
                }
            }
        }
        m.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        m.healthTaken = _healthTaken;
        return m;
    }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        const bool aIsBall = a->GetBody()->GetType() == b2_dynamicBody;
        b2Fixture* ball = aIsBall ? a : b;
        b2Fixture* other = aIsBall ? b : a;
        if (ball->GetBody()->GetType() != b2_dynamicBody || other->GetUserData().pointer == 0) return;
        const size_t index = other->GetUserData().pointer - 1;
        switch (_board[index].role) {
            case Role::Solid: return;
            case Role::Catcher:
                if (ball->GetBody()->GetLinearVelocity().y < 0) _caught.push_back(ball->GetBody());
                return;
            case Role::Block: Hurt(index, 1); return;
            case Role::Laser: FireLaser(index); return;
        }
    }

private:
    void Hurt(size_t block, int damage) {
        int& health = _health[block];
        if (health <= 0) return;
        _healthTaken += std::min(health, damage);
        health -= damage;
        if (health <= 0) _broken.push_back(_bodies[block]);
    }

    void FireLaser(size_t laser) {
        if (_eaten[laser]) return;
        const FixtureCopy& copy = _board[laser];
        if (copy.once) {
            _eaten[laser] = true;
            _broken.push_back(_bodies[laser]);
        }
        for (size_t target : copy.targets) Hurt(target, copy.damage);
    }

    b2Body* MakeBall() {
        b2CircleShape circle;
        circle.m_radius = _shot.ballRadius;
        b2BodyDef body;
        body.type = b2_dynamicBody;
        body.fixedRotation = true;
        // Balls start disabled; FreeBall reads that flag as free, so no separate list of free
        // balls is kept.
        body.enabled = false;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1;
        fixture.friction = _shot.ballMaterial.friction;
        fixture.restitution = _shot.ballMaterial.bounciness;
        fixture.restitutionThreshold = Platform::PhysicsWorld2D::kRestitutionThreshold;
        fixture.filter.categoryBits = _shot.ballCategory;
        fixture.filter.maskBits = _shot.ballMask;
        _balls.push_back(_world.CreateBody(&body));
        _balls.back()->CreateFixture(&fixture);
        return _balls.back();
    }

    // The game's pool: the first free ball in the order made, else a new one.
    b2Body& FreeBall() {
        // A ball caught in this frame is already disabled when Play fires, so it can be fired
        // again at once.
        for (b2Body* ball : _balls) {
            if (!ball->IsEnabled()) return *ball;
        }
        return *MakeBall();
    }

    void Fire(float speed) {
        b2Body& ball = FreeBall();
        // Moved before it is enabled, so that Box2D enters it into collision detection at the
        // muzzle and not where it was last caught.
        ball.SetTransform(b2Vec2(_shot.from.x, _shot.from.y), 0);
        ball.SetEnabled(true);
        // Also replaces whatever velocity was left from the ball's earlier flight.
        ball.SetLinearVelocity(b2Vec2(_shot.direction.x * speed, _shot.direction.y * speed));
    }

    // The ball view's rule: never flatter than the least angle, always at the shared speed.
    void KeepSpeed(b2Body& ball, float speed) const {
        const b2Vec2 v = ball.GetLinearVelocity();
        float vx = v.x;
        float vy = v.y;
        // The least vertical speed for the angle: 10 degrees at speed 10 gives about 1.74.
        const float minVy = std::fabs(std::sin(_shot.minHorizontalAngle * Platform::Mathf::kDeg2Rad) * speed);
        bool changed = false;
        if (std::fabs(vy) < minVy) {
            // The least value is added, not set, and keeps the direction: in that example 0.5
            // becomes 2.24 and -0.5 becomes -2.24. A level ball is sent upwards.
            vy += minVy * (vy >= 0 ? 1.0f : -1.0f);
            changed = true;
        }
        const float length = std::sqrt(vx * vx + vy * vy);
        // Only a speed more than 0.1 off is scaled back. With vx 9.99 and vy 2.24 the length is
        // about 10.24, so vy ends near 2.18, still above 1.74. The second test avoids dividing by
        // a length near zero.
        if (std::fabs(length - speed) > 0.1f && length > 1e-5f) ball.SetLinearVelocity(b2Vec2(vx / length * speed, vy / length * speed));
        else if (changed) ball.SetLinearVelocity(b2Vec2(vx, vy));
    }

    const Shot& _shot;
    const std::vector<FixtureCopy>& _board;           // what each fixture's user data points at, less one
    b2World _world;
    std::vector<b2Body*> _bodies;                     // the board's, in the copy's order
    std::vector<int> _health;                         // the board's blocks', 0 for the rest
    std::vector<bool> _eaten;                         // lasers eaten by their first ball
    std::vector<b2Body*> _balls;                      // the pool, in the order made
    std::vector<b2Body*> _caught;                     // this step's catches
    std::vector<b2Body*> _broken;                     // this step's breaks
    int _healthTaken = 0;                             // over the turn
};

// Both sides of one repeat; played stays false unless both turns were run.
struct TurnPair {
    Measured game;
    Measured plain;
    bool played = false;
};

// The cannon fires one ball an interval; a volley longer than this would still be firing when
// the turn is recalled, so a bigger one leaves at a ball a frame, the fastest the cannon fires.
constexpr float kLongestVolleySeconds = 90;

TurnPair RunTurn(BrickVolley::GameAssets& assets, const std::filesystem::path& data, int balls) {
    TurnPair pair;
    BrickVolley::HeadlessGame::Options options;
    options.levelIndex = kLevel - 1;
    options.dataFolder = data;
    BrickVolley::HeadlessGame game(assets, options);
    std::string error;
    if (!game.Start(error)) return pair;
    int readyCount = 0;
    game.Scene().gameView->SubscribeOnReadyToShoot([&readyCount] { ++readyCount; });
    CanonView::CanonView& cannon = *game.Scene().field.canonView;
    if (balls * cannon.deltaTimeShootBall > kLongestVolleySeconds) cannon.deltaTimeShootBall = kFrame / 2;
    // The aim bot's shots: at the blocks, as a player would.
    BrickVolley::AimBot bot;
    cannon.Setup(balls);
    PlayGameTurn(game, bot.ChooseAim(game), readyCount, false);
    if (game.Outcome() != BrickVolley::GameOutcome::Running) return pair;
    const BrickVolley::HeadlessGame::Snapshot ready = game.TakeSnapshot();
    cannon.Setup(balls);
    const float aim = bot.ChooseAim(game);
    PlayGameTurn(game, aim, readyCount, false);
    game.Restore(ready);
    if (game.Outcome() != BrickVolley::GameOutcome::Running) return pair;
    cannon.Setup(balls);
    const Shot shot = DescribeShot(game, balls, aim);
    const std::vector<FixtureCopy> board = CopyBoard(game.Engine().ActiveScene().Extension<Platform::PhysicsWorld2D>());
    PlainTurn plain(board, shot);
    pair.game = PlayGameTurn(game, aim, readyCount, true);
    pair.plain = plain.Play();
    pair.played = true;
    return pair;
}

// 0.001 s over 5000 ball steps gives 200 ns. Without ball steps the result is 0, which Figures
// treats as no value to divide by.
double NsPerBallStep(const Measured& m) { return m.ballSteps > 0 ? m.wallSeconds * 1e9 / static_cast<double>(m.ballSteps) : 0; }

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// best: each side's least disturbed run; turnRatios: game over plain, whole turn, pair by pair.
std::vector<BenchFigure> Figures(const std::string& name, const TurnPair& best, const std::vector<double>& turnRatios) {
    const double gameNs = NsPerBallStep(best.game);
    const double plainNs = NsPerBallStep(best.plain);
    const double frames = std::max(1, best.game.frames);
    std::vector<BenchFigure> figures = {
        {name + ".realtime_factor", best.game.frames * kFrame / std::max(best.game.wallSeconds, 1e-9), "x"},
        {name + ".overhead_vs_box2d", plainNs > 0 ? gameNs / plainNs : 0, "x"},
        {name + ".turn_overhead_vs_box2d", Median(turnRatios), "x (median of game/plain pairs)"},
        {name + ".ball_steps_vs_box2d",
         best.plain.ballSteps > 0 ? static_cast<double>(best.game.ballSteps) / static_cast<double>(best.plain.ballSteps) : 0, "x"},
        {name + ".ns_per_ball_step", gameNs, "ns"},
        {name + ".box2d_step_ms", best.game.box2dMs, "ms (in the game's turn)"},
        {name + ".box2d_box2d_step_ms", best.plain.box2dMs, "ms (in the plain turn)"},
        {name + ".after_last_catch_ms", best.game.afterLastCatchSeconds * 1e3, "ms"},
        {name + ".frames_after_last_catch", static_cast<double>(best.game.framesAfterLastCatch), "frames"},
        {name + ".box2d_realtime_factor", best.plain.frames * kFrame / std::max(best.plain.wallSeconds, 1e-9), "x"},
        {name + ".box2d_ns_per_ball_step", plainNs, "ns"},
        {name + ".simulated_seconds", best.game.frames * kFrame, "s"},
        {name + ".box2d_simulated_seconds", best.plain.frames * kFrame, "s"},
        {name + ".health_taken", static_cast<double>(best.game.healthTaken), "health"},
        {name + ".box2d_health_taken", static_cast<double>(best.plain.healthTaken), "health"},
        {name + ".ball_steps", static_cast<double>(best.game.ballSteps), "steps"},
        {name + ".box2d_ball_steps", static_cast<double>(best.plain.ballSteps), "steps"},
    };
    if (AllocationCounter::IsAvailable()) {
        figures.push_back({name + ".allocations_per_frame", static_cast<double>(best.game.allocations) / frames, "allocations"});
        figures.push_back({name + ".frames_with_allocations", 100.0 * best.game.framesWithAllocations / frames, "%"});
    }
    return figures;
}

std::vector<BenchFigure> RunTurns(int balls) {
    const std::string name = "turn" + std::to_string(balls);
    const bool logWasOn = Platform::Log::IsEnabled();
    Platform::Log::SetEnabled(false);
    std::random_device device;
    const auto data = std::filesystem::temp_directory_path() / ("brickvolley-bench-" + std::to_string(device()));
    std::filesystem::create_directories(data);
    TurnPair best;
    std::vector<double> turnRatios;
    {
        BrickVolley::GameAssets assets(BrickVolley::GameAssets::DefaultFolder());
        // Game, plain, game, plain...: the two sides of a pair run back to back, so whatever
        // load the machine has then weighs on both, and the pairs' median leaves out the odd one.
        for (int i = 0; i < kRepeats; ++i) {
            TurnPair pair = RunTurn(assets, data, balls);
            if (!pair.played) continue;
            if (pair.plain.wallSeconds > 0) turnRatios.push_back(pair.game.wallSeconds / pair.plain.wallSeconds);
            if (!best.played || pair.game.wallSeconds < best.game.wallSeconds) best.game = pair.game;
            if (!best.played || pair.plain.wallSeconds < best.plain.wallSeconds) best.plain = pair.plain;
            best.played = true;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    Platform::Log::SetEnabled(logWasOn);
    if (!best.played) return {{name + ".unavailable", 1, "(the level could not be played)"}};
    return Figures(name, best, turnRatios);
}

}  // namespace

std::vector<BenchFigure> Turn100Bench() { return RunTurns(100); }
std::vector<BenchFigure> Turn300Bench() { return RunTurns(300); }
std::vector<BenchFigure> Turn1000Bench() { return RunTurns(1000); }
std::vector<BenchFigure> Turn3000Bench() { return RunTurns(3000); }

}  // namespace Bench
