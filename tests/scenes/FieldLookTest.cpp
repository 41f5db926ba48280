// How the play field looks in the real play scene: blocks with their numbers and colours, hidden
// blocks not drawn, the danger tint following the game, the camera fit, effects, balls.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <optional>

#include "board/BlockEffectView.h"
#include "board/BlockItemHelpers.h"
#include "board/BlockNumberHelper.h"
#include "board/LaserEffectView.h"
#include "platform/core/Log.h"
#include "platform/device/Screen.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/widgets/Canvas.h"
#include "scenes/FieldLookViews.h"
#include "scenes/HeadlessGame.h"
#include "shooting/DotView.h"
#include "support/TestWorld.h"

using namespace BrickVolley;
using Platform::Color;
using Platform::Vector2;
using Platform::Vector3;
using Tolvaris::GameComponents::MapGenerator::BlockView;
using Tolvaris::GameComponents::MapGenerator::GameMode;
using Tolvaris::GameComponents::MapStore::BlockData;
using Tolvaris::GameComponents::MapStore::MapData;

namespace {

// Checks what the player sees on the field, from colours and texts on the components to pixels of
// a captured frame. The fixture opens a normal game on a chosen set of blocks, and the tests then
// change the game's state, step frames and read the looks. Sizes, times and colours are mostly
// taken from the shipped layout, so the checks follow its values. The last tests load looks from
// files and expect bad ones to be refused with a telling message.
constexpr int kSquare = 1;
constexpr int kRound = 2;
constexpr int kAddBall = 3;
constexpr int kLaserHorizontal = 4;
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Compares red, green and blue but not alpha; a test that cares about alpha has to check it apart.
bool Near(Color a, Color b, float tolerance = 0.02f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

// Used in failure messages, so a wrong colour can be read in the form the config files use.
std::string Hex(Color c) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
    return text;
}

struct FieldLookTest : ::testing::Test {
    void SetUp() override {
        Platform::Log::SetEnabled(false);
        Platform::Screen::SetSize(kWidth, kHeight);
    }
    void TearDown() override {
        // The game is dropped before the screen size goes back. The size is shared by the whole
        // process, so a test that changes it must not leave it for the next.
        game.reset();
        Platform::Screen::SetSize(kWidth, kHeight);
        Platform::Log::SetEnabled(true);
    }

    // A normal game on these blocks, ready to shoot; drawn on an offscreen surface when asked.
    void Open(const std::vector<BlockData>& blocks, bool draw = false) {
        HeadlessGame::Options options;
        options.mode = GameMode::Normal;
        options.dataFolder = data.Path();
        game = std::make_unique<HeadlessGame>(assets, options);
        // The render system goes into the game's engine, so the game is created first, and the
        // system is added before the game starts.
        if (draw) {
            device = Platform::RenderDevice::CreateOffscreen(kWidth, kHeight);
            ASSERT_TRUE(device);
            render.emplace(*device);
            game->Engine().AddSystem(*render);
        }
        std::string error;
        ASSERT_TRUE(game->Start(error)) << error;
        MapData map;
        map.blockData = blocks;
        // Replaces the board that Start made with the test's own blocks.
        Scene().gameView->StartGame(&map, 0);
        // Two frames let the new blocks and their looks settle before a test reads them.
        game->Step(2);
    }
    PlayScene& Scene() { return game->Scene(); }
    // Null means that no active block has this grid position, which is how a broken block shows
    // up.
    BlockView* BlockAt(int x, int y) {
        for (BlockView* b : Scene().field.mapGenerator->ActiveBlocks())
            if (b->GridPosition() == Platform::Vector2Int{x, y}) return b;
        return nullptr;
    }
    // Gives pixels with y growing downwards, so the top of the board has the smaller y.
    Vector2 Screen(Vector3 world) { return Scene().camera->WorldToScreenPoint(world); }
    Color Pixel(const Platform::PixelImage& frame, Vector2 at) {
        return frame.At(static_cast<int>(at.x), static_cast<int>(at.y)).ToColor();
    }
    // The effects of one generator now on screen.
    template <class T>
    std::vector<T*> Shown(Platform::Component& owner) {
        std::vector<T*> shown;
        // Pooled effects can stay in the scene after they end, so the pooler's status decides
        // which ones count as shown.
        for (T* effect : owner.Owner().GetComponentsInChildren<T>(false))
            if (effect->GetPoolerStatus() == Packs::PoolerPack::ObjPoolerStatus::Active) shown.push_back(effect);
        return shown;
    }

    TestSupport::TempFolder data;
    GameAssets assets{GameAssets::DefaultFolder()};
    // Both stay empty unless Open is asked to draw; tests that read components alone need no
    // surface.
    std::unique_ptr<Platform::RenderDevice> device;
    std::optional<Platform::RenderSystem> render;
    std::unique_ptr<HeadlessGame> game;  // goes first: its scene draws through the ones above
};

TEST_F(FieldLookTest, VisibleBlocksShowTheirHealthAsNumberAndColourAndHiddenOnesDrawNothing) {
    const BlockKind& square = assets.Blocks().Kinds().at(0);
    const std::vector<Color>& gradient = square.colors;
    // Four colours make three stretches of the gradient, each healthEachSprite points long.
    ASSERT_EQ(gradient.size(), 4u);
    const int step = square.healthEachSprite;
    // low is the index of the colour at the lower end. For low = 2 and a health of 2 * step + step
    // / 2 the share is about a half, midway between the third and fourth colours.
    const auto between = [&](int low, int health) {
        return Color::Lerp(gradient[low], gradient[low + 1], static_cast<float>(health - low * step) / step);
    };
    struct Case {
        int column;
        int health;
        int kind;
        Color color;  // along the gradient: one colour step per healthEachSprite points
    };
    // The cases cover the start, an exact colour step, the middle of a stretch, and two healths
    // past the end that keep the last colour.
    const Case cases[] = {{0, 1, kSquare, between(0, 1)},
                          {2, step, kSquare, gradient[1]},
                          {4, 2 * step + step / 2, kRound, between(2, 2 * step + step / 2)},
                          {6, 999, kSquare, gradient[3]},
                          {8, 12345, kSquare, gradient[3]}};
    std::vector<BlockData> blocks;
    for (const Case& c : cases) blocks.push_back({c.column, 0, c.kind, c.health});
    blocks.push_back({4, 6, kSquare, 7});  // placed, but above the top line
    Open(blocks, true);
    game->Step();
    const Platform::PixelImage frame = render->Capture();

    // The share of a grid cell that the block's face covers.
    const float fill = assets.Layout().look.blockFill;
    for (const Case& c : cases) {
        BlockView* block = BlockAt(c.column, 0);
        ASSERT_TRUE(block && block->IsVisible()) << c.column;
        const auto* look = block->GetComponent<BlockLook>();
        ASSERT_TRUE(look && look->number && look->fill);
        EXPECT_EQ(look->number->Content(), std::to_string(c.health));
        EXPECT_TRUE(look->number->IsActiveAndEnabled());
        EXPECT_TRUE(Near(look->fill->GetColor(), c.color)) << c.health << ": " << Hex(look->fill->GetColor());
        // Long numbers shrink to stay on the block, never below the smallest readable size.
        EXPECT_GE(look->number->FontSize(), assets.Layout().look.numberMinSize) << c.health;

        // On screen: the face's colour above its number, the number's dark pixels in its middle.
        const Vector3 centre = block->WorldPosition();
        // 0.4 of the face's height above the centre is still inside the face, whose edge is at
        // 0.5, but clear of the number in the middle.
        const Vector3 edge = centre + Vector3{0, fill * 0.4f, 0};
        // Drawn pixels get a slightly wider tolerance than the component's own colour.
        EXPECT_TRUE(Near(Pixel(frame, Screen(edge)), c.color, 0.03f)) << c.health << ": " << Hex(Pixel(frame, Screen(edge)));
        // The window of 25 by 17 pixels around the centre holds 425 pixels; more than 20 must be
        // near the number's colour, so a few stray ones are not taken for a number.
        int dark = 0;
        const Vector2 middle = Screen(centre);
        for (int dy = -8; dy <= 8; ++dy)
            for (int dx = -12; dx <= 12; ++dx)
                if (Near(Pixel(frame, middle + Vector2{static_cast<float>(dx), static_cast<float>(dy)}),
                         assets.Layout().look.numberColor, 0.08f))
                    ++dark;
        EXPECT_GT(dark, 20) << "number " << c.health << " drawn";
    }

    BlockView* hidden = BlockAt(4, 6);
    ASSERT_TRUE(hidden);
    // The block is on the board and can be found, but its face and number must both be switched
    // off.
    EXPECT_FALSE(hidden->IsVisible());
    EXPECT_FALSE(hidden->GetComponent<BlockLook>()->fill->IsActiveAndEnabled());
    EXPECT_FALSE(hidden->GetComponent<BlockLook>()->number->IsActiveAndEnabled());
}

TEST_F(FieldLookTest, ABlockFollowsItsHealthAndBreaksIntoABurstOfItsColour) {
    // The second block stays on the board when the first one breaks.
    Open({{3, 0, kSquare, 21}, {5, 0, kSquare, 4}});
    BlockView& block = *BlockAt(3, 0);
    auto& number = *block.GetComponent<Tolvaris::GameComponents::MapGenerator::BlockNumberHelper>();
    const auto& look = *block.GetComponent<BlockLook>();
    const Color before = look.CurrentColor();

    // The change is relative: 21 - 2 leaves 19. Number, colour and flash must follow at once, as
    // no frame is stepped in between.
    number.ChangeHealth(-2);
    EXPECT_EQ(look.number->Content(), "19");
    EXPECT_FALSE(Near(look.fill->GetColor(), before)) << "the colour follows the health";
    const auto hits = Shown<Tolvaris::GameComponents::BlockExplodeEffect::BlockEffectView>(*Scene().field.hitEffects);
    ASSERT_EQ(hits.size(), 1u) << "a hit flashes the block";
    EXPECT_NEAR(hits[0]->GetTransform().Position().x, block.WorldPosition().x, 1e-4f);

    // Read before the block breaks, because the burst has to wear the last colour the block had.
    const Color last = look.CurrentColor();
    // Takes the remaining 19 points, so health reaches 0 and the block breaks.
    number.ChangeHealth(-19);
    const auto bursts = Shown<Tolvaris::GameComponents::BlockExplodeEffect::BlockEffectView>(*Scene().field.breakEffects);
    ASSERT_EQ(bursts.size(), 1u);
    const auto* particles = bursts[0]->GetComponent<Platform::ParticleSystem>();
    ASSERT_TRUE(particles);
    EXPECT_TRUE(Near(particles->GetColor(), last)) << Hex(particles->GetColor()) << " for " << Hex(last);
    // The number of particles may vary, but stays within the look's limits.
    EXPECT_GE(particles->ParticleCount(), assets.Layout().look.burstMin);
    EXPECT_LE(particles->ParticleCount(), assets.Layout().look.burstMax);

    // The effect's time in frames at 60 per second, rounded up, with two frames to spare; after
    // that the pool must have it back.
    game->Step(static_cast<int>(std::ceil(assets.Layout().look.breakTime * 60)) + 2);
    EXPECT_TRUE(Shown<Tolvaris::GameComponents::BlockExplodeEffect::BlockEffectView>(*Scene().field.breakEffects).empty());
}

TEST_F(FieldLookTest, TheDangerTintShowsAndHidesWithTheGameAndPulses) {
    Open({{4, 0, kSquare, 30}});
    auto& warning = *Scene().warning;
    EXPECT_FALSE(warning.Owner().ActiveInHierarchy()) << "the field starts far from the bottom line";

    // A saved game one row above the bottom line: the game raises its warning.
    auto stage = Scene().gameView->GetGameStageData();
    // The current stage is reused with just the space to the bottom line changed, so the blocks
    // stay the same and the distance alone raises the warning.
    stage->bottomSpace = 1;
    Scene().gameView->LoadSavedGame(*stage);
    game->Step(2);
    ASSERT_TRUE(warning.Owner().ActiveInHierarchy());
    const FieldLook& look = assets.Layout().look;
    // Started at the opposite ends, so the first sample replaces both.
    float low = 1, high = 0;
    // Runs a little longer than one full pulse, so both the lowest and the highest alpha are met.
    for (int frame = 0; frame < static_cast<int>(look.warningPeriod * 60) + 2; ++frame) {
        game->Step();
        for (const auto& image : warning.spriteRenderers) {
            ASSERT_TRUE(image);
            EXPECT_TRUE(Near(image->GetColor(), look.palette.danger));
            // The images take their alpha from the one value in warning, so they pulse together.
            EXPECT_EQ(image->GetColor().a, warning.color.a);
        }
        low = std::min(low, warning.color.a);
        high = std::max(high, warning.color.a);
    }
    EXPECT_NEAR(low, look.warningAlphaLow, 0.02f);
    EXPECT_NEAR(high, look.warningAlphaHigh, 0.02f);

    // Five rows of space is far enough for the tint to go away again.
    stage->bottomSpace = 5;
    Scene().gameView->LoadSavedGame(*stage);
    game->Step(2);
    EXPECT_FALSE(warning.Owner().ActiveInHierarchy());
}

TEST_F(FieldLookTest, TheCameraKeepsTheBoardBetweenTheBarsOnEveryScreenShape) {
    Open({{4, 0, kSquare, 3}});
    // Kept to compare with the size after the tour through the other shapes.
    const float portraitSize = Scene().camera->OrthographicSize();
    const FieldLayout& layout = assets.Layout();
    const float half = layout.HalfWidth();
    struct Size {
        int width;
        int height;
    };
    // Goes through wide, tall and very narrow screens and ends at the start shape, which the last
    // check needs.
    for (const Size& s : {Size{960, 540}, Size{540, 1200}, Size{1080, 1920}, Size{2400, 600}, Size{300, 1000},
                          Size{kWidth, kHeight}}) {
        Platform::Screen::SetSize(s.width, s.height);
        // The camera fits itself during a frame, so one is stepped after each change of size.
        game->Step();
        const float scale = Platform::Canvas::ScaleFactor();
        // The corners are moved outwards by the line's width, so the border lines have to fit on
        // the screen too.
        const Vector2 topLeft = Screen({-half - layout.look.lineWidth, layout.TopY() + layout.look.lineWidth, 0});
        const Vector2 bottomRight = Screen({half + layout.look.lineWidth, -layout.look.lineWidth, 0});
        const std::string what = std::to_string(s.width) + "x" + std::to_string(s.height);
        EXPECT_GE(topLeft.x, 0) << what;
        EXPECT_LE(bottomRight.x, s.width) << what;
        // The bars take 160 units at the top and 200 at the bottom in canvas units; at a scale of
        // 0.5 the board must begin at pixel 80 or lower.
        EXPECT_GE(topLeft.y, 160 * scale) << what << ": under the top bar";
        EXPECT_LE(bottomRight.y, s.height - 200 * scale) << what << ": above the bottom bar";
    }
    // Back at the start shape, the view is the one it started with: a wider fit does not stick.
    EXPECT_NEAR(Scene().camera->OrthographicSize(), portraitSize, 1e-4f);
}

TEST_F(FieldLookTest, BallsAndTheCannonWearTheSavedBallColourAndTheCountFollowsTheCannon) {
    Open({{4, 6, kSquare, 50}});
    // The colour is a saved value found by name in the assets' registry; the balls and the cannon
    // read this same object.
    auto* ballColor = assets.Registry().Find<Packs::DataManager::SavedDataColorObject>("BallColor");
    ASSERT_TRUE(ballColor);
    const Color gold = Color::FromHex("#FFB547");
    ballColor->SetValue(std::make_shared<Packs::DataManager::SerializedColor>(gold));
    assets.Field().currentBallCount->SetValue(42);
    auto& cannon = *Scene().field.canonView;
    // The label follows the stored count at once, without a frame in between.
    EXPECT_EQ(cannon.ballNumberView->GetComponentInChildren<Platform::TextMesh>()->Content(), "x42");
    Scene().gameView->SetUiCastAnglePercent(0.4f);
    Scene().gameView->TriggerShoot();
    // Balls leave one after another; 40 frames are enough for at least five to be in flight.
    game->Step(40);
    ASSERT_GE(cannon.ActiveBallCount(), 5);
    // Checks each ball in flight, not just the first, since a pooled ball must get the colour
    // again whenever it is used.
    for (auto* ball : cannon.BallPool().GetPooler(cannon.ballView).ListActive()) {
        const auto* picture = ball->GetSceneObject().GetComponent<Platform::SpriteRenderer>();
        ASSERT_TRUE(picture);
        EXPECT_TRUE(Near(picture->GetColor(), gold)) << Hex(picture->GetColor());
    }
    // The ball picture on the cannon itself is no pooled ball, so it is checked apart.
    EXPECT_TRUE(Near(cannon.Owner().FindChild("Ball")->GetComponent<Platform::SpriteRenderer>()->GetColor(), gold));
    // The label shows the count above 0 and is hidden at 0 (it reads the count again when shown).
    const int32_t left = assets.Field().currentBallCount->Value();
    // How many balls are left depends on how many were fired in those frames, so both outcomes are
    // covered.
    if (left > 0) {
        EXPECT_EQ(cannon.ballNumberView->GetComponentInChildren<Platform::TextMesh>()->Content(),
                  "x" + std::to_string(left));
    } else {
        EXPECT_FALSE(cannon.ballNumberView->ActiveSelf());
    }

    // A colour without alpha would hide every ball: they show white instead.
    ballColor->SetValue(std::make_shared<Packs::DataManager::SerializedColor>(Color{0.2f, 0.3f, 0.4f, 0}));
    EXPECT_EQ(Scene().field.ballTint->CurrentColor(), (Color{1, 1, 1, 1}));
}

TEST_F(FieldLookTest, TheAimLinePassesUnderTheNumbersAndTheBallCountStaysOnTopAwayFromTheAim) {
    Open({{4, 6, kSquare, 50}});
    auto& cannon = *Scene().field.canonView;
    // Shows the aim line directly, without a drag, so that there are dots to examine.
    Scene().rayCastView->Show(cannon.ShootPoint(), Vector2{0.2f, 1}.Normalized());
    const auto dots = game->Engine().FindAllActive<Tolvaris::GameComponents::RayCastView::DotView>();
    ASSERT_FALSE(dots.empty());
    // A higher sorting order is drawn later and so lies on top.
    const int dot = dots.front()->GetComponent<Platform::SpriteRenderer>()->SortingOrder();
    const int number = BlockAt(4, 6)->Owner().GetComponentInChildren<Platform::TextMesh>()->SortingOrder();
    EXPECT_LT(dot, number) << "the dots run under a block's number";
    const BallCountLabel& count = *Scene().field.ballCount;
    for (int under : {dot, int{FieldLook::kBallOrder}, int{FieldLook::kMarkerOrder}}) {
        EXPECT_GT(count.back->SortingOrder(), under);
        // The count's patch must lie above dots, balls and markers, and its text above the patch,
        // or the patch would cover the number.
        EXPECT_GT(count.text->SortingOrder(), count.back->SortingOrder());
    }

    // The count sits on the side away from the aim, and on the inner side by a wall.
    struct Case {
        float cannonX;
        float aimPercent;
        bool left;
    };
    // In the middle the label goes opposite the aim: a percent of 0.85 aims right, so it sits
    // left. At 4.2 the aim goes left, which alone would put the label on the right, but the wall
    // there sends it left; -4.2 is the mirror case.
    for (const Case& c : {Case{0, 0.85f, true}, Case{0, 0.15f, false}, Case{4.2f, 0.15f, true}, Case{-4.2f, 0.85f, false}}) {
        cannon.Owner().GetTransform().SetPosition({c.cannonX, 0, 0});
        Scene().gameView->SetUiCastAnglePercent(c.aimPercent);
        game->Step();
        const float aimX = Scene().gameView->RayCastDirectionClamped().x;
        // Makes sure that a percent above 0.5 does mean aiming right, as the expected sides rest
        // on it.
        ASSERT_EQ(aimX > 0, c.aimPercent > 0.5f) << "the aim turned the other way";
        const float textX = count.text->GetTransform().Position().x;
        EXPECT_EQ(textX < c.cannonX, c.left) << "cannon at " << c.cannonX << ", aim " << aimX;
        EXPECT_NEAR(count.back->GetTransform().Position().x, textX, 1e-4f) << "the patch under the text";
    }
}

TEST_F(FieldLookTest, AnEatenAddBallFliesAsPlusOneAndLandingsFlyAsBalls) {
    Open({{4, 0, kSquare, 5}, {2, 0, kAddBall, 1}});
    auto& gains = *Scene().field.gainEffects;
    // Uses the action that the block kinds are given for a gained ball, while the next call shows
    // a landing directly on the same effects.
    assets.Blocks().Actions().showBallGain(BlockAt(2, 0)->WorldPosition());
    gains.Show({1, 0, 0});
    const auto markers = Shown<Tolvaris::GameComponents::BallAddEffectView::BallAddEffectView>(gains);
    ASSERT_EQ(markers.size(), 2u);
    // A marker has both a text and a ball picture, and exactly one may be on: the text \"+1\" for
    // a gain, the picture for a landing.
    auto shows = [](const Tolvaris::GameComponents::BallAddEffectView::BallAddEffectView* marker, bool gain) {
        const auto* text = marker->GetComponent<Platform::TextMesh>();
        const auto* ball = marker->GetComponent<Platform::SpriteRenderer>();
        return text && ball && text->IsActiveAndEnabled() == gain && ball->IsActiveAndEnabled() == !gain &&
               (!gain || text->Content() == "+1");
    };
    EXPECT_TRUE(shows(markers[0], true)) << "the gained ball";
    EXPECT_TRUE(shows(markers[1], false)) << "the landing";
}

TEST_F(FieldLookTest, ALaserItemTouchedFiresItsBeamAcrossItsRow) {
    // Three blocks share row 0 with the laser item in the middle; the fourth stands one row up, as
    // proof that the beam keeps to its row.
    Open({{0, 0, kSquare, 3}, {4, 0, kLaserHorizontal, 1}, {8, 0, kSquare, 1}, {8, 1, kSquare, 3}});
    auto* item = BlockAt(4, 0)->GetComponent<Tolvaris::GameComponents::MapGenerator::BlockItemOneTimeHelper>();
    ASSERT_TRUE(item);
    item->actionDoIt.Invoke();  // what a ball passing through it raises
    // The beam takes 1 point from each block in the row: 3 becomes 2, and the block with 1 breaks
    // and leaves the board.
    EXPECT_EQ(BlockAt(0, 0)->Health(), 2);
    EXPECT_EQ(BlockAt(8, 0), nullptr) << "broken";
    EXPECT_EQ(BlockAt(8, 1)->Health(), 3) << "another row";
    const auto beams = Shown<Tolvaris::GameComponents::LaserView::LaserEffectView>(*Scene().field.laserView);
    ASSERT_EQ(beams.size(), 1u);
    // The item can still be found in this frame, so its height serves to check that the beam lies
    // on its row.
    EXPECT_NEAR(beams[0]->GetTransform().Position().y, BlockAt(4, 0)->WorldPosition().y, 1e-4f);
    // By the same count of 60 frames a second, the beam has ended and must be back in its pool.
    game->Step(static_cast<int>(std::ceil(assets.Layout().look.laserTime * 60)) + 2);
    EXPECT_TRUE(Shown<Tolvaris::GameComponents::LaserView::LaserEffectView>(*Scene().field.laserView).empty());
}

TEST(FieldLook, TheShippedLookLoadsWithThePaletteAndBadValuesAreRefused) {
    const std::filesystem::path shipped = GameAssets::DefaultFolder() / "config" / "field.json";
    std::string error;
    FieldLook look;
    ASSERT_TRUE(look.Load(shipped, error)) << error;
    EXPECT_EQ(look.palette.board, Color::FromHex("#161A2B"));
    EXPECT_EQ(look.palette.danger, Color::FromHex("#FF4D6D"));

    TestSupport::TempFolder folder;
    // Load is given just the path of field.json, so the file with the palette is put beside it;
    // that way a refusal comes from the look's bad value.
    std::filesystem::copy_file(GameAssets::DefaultFolder() / "config" / "ui.json", folder.Path() / "ui.json");
    struct Case {
        const char* look;
        const char* message;
    };
    // One case per kind of mistake: out of range, no colour, limits the wrong way round, a
    // fraction where a whole number is needed, and a wrong JSON type.
    for (const Case& c : {Case{R"({"blockFill": 3})", "look.blockFill is 3"},
                          Case{R"({"numberColor": "blue"})", "look.numberColor is not a colour"},
                          Case{R"({"burstMin": 9, "burstMax": 4})", "a maximum is below its minimum"},
                          Case{R"({"burstMin": 2.5})", "look.burstMin is not a whole number"},
                          Case{R"([1, 2])", "look is not an object"}}) {
        std::ofstream(folder.Path() / "field.json") << R"({"look": )" << c.look << "}";
        FieldLook bad;
        // Emptied for each case, so a message from the case before cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(bad.Load(folder.Path() / "field.json", error)) << c.look;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(BlockKinds, ALookWithAnUnknownShapeOrGlyphIsRefused) {
    TestSupport::TempFolder folder;
    struct Case {
        const char* look;
        const char* message;
    };
    // Each later case has a valid shape, so the message must be about its glyph or its colour.
    for (const Case& c : {Case{R"({"shape": "star"})", "unknown shape \"star\""},
                          Case{R"({"shape": "ring", "glyph": "smile"})", "unknown glyph \"smile\""},
                          Case{R"({"shape": "ring", "color": "#12"})", "color is not"}}) {
        // The rest of the kind is the same in each case, so the look is the one thing that
        // changes.
        std::ofstream(folder.Path() / "blocks.json")
            << R"({"kinds": [{"kind": 3, "role": "item", "helper": "BlockItemEatHelper", "contact": "trigger", "look": )"
            << c.look << "}]}";
        std::vector<BlockKind> kinds;
        std::string error;
        EXPECT_FALSE(LoadBlockKinds(folder.Path() / "blocks.json", kinds, error)) << c.look;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
