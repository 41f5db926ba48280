// The balls' picture follows the current theme and the special switch at once.
#include <gtest/gtest.h>

#include <memory>

#include "data/JsonDataStorage.h"
#include "platform/render/Sprite.h"
#include "shooting/BallSpriteChangeHelper.h"
#include "support/TestWorld.h"

using namespace Tolvaris::GameComponents;

TEST(BallSpriteChangeHelper, PictureFollowsThemeAndSwitch) {
    Packs::DataManager::BaseDataStorage::JsonDataStorage storage;
    storage.fileName = "look.json";
    // Two themes times two switch states give four different sprites, so the one worn tells both
    // which theme and which state the helper used.
    Platform::Sprite plain("plain", Platform::PixelImage(2, 2)), glow("glow", Platform::PixelImage(2, 2)),
        red("red", Platform::PixelImage(2, 2)), redGlow("redGlow", Platform::PixelImage(2, 2));
    BallThemeManager::BallTheme white, redTheme;
    white.SetName("White");
    white.normalSprite = &plain;
    white.specialSprite = &glow;
    redTheme.SetName("Red");
    redTheme.normalSprite = &red;
    redTheme.specialSprite = &redGlow;
    BallThemeManager::BallThemeManager manager;
    manager.themes = {&white, &redTheme};
    manager.defaultTheme = &white;
    manager.dataStore.objTarget = &storage;
    BallView::BallSpriteConfig config;
    config.ballThemeManager = &manager;
    Packs::DataManager::SavedDataBoolObject special;
    special.SetName("Special");
    special.sourceData.objTarget = &storage;
    TestSupport::TestWorld world;  // its objects go first: they unsubscribe from the assets above

    Platform::SceneObject& object = world.Create("Balls");
    // Kept inactive until the callback is bound, because enabling already sends the first picture
    // and the check right after it relies on receiving that.
    object.SetActive(false);
    auto& helper = object.AddComponent<BallView::BallSpriteChangeHelper>();
    helper.target = &special;
    helper.ballSpriteConfig = &config;
    helper.ballThemeManager = &manager;
    const Platform::Sprite* worn = nullptr;
    helper.actionSetSprite.Bind([&](const Platform::Sprite* s) { worn = s; });
    object.SetActive(true);
    EXPECT_EQ(worn, &plain);
    // No frame is stepped in this test, so a change of theme or switch has to reach the callback
    // within the call that makes it.
    manager.SetCurrentBallTheme(redTheme);
    EXPECT_EQ(worn, &red);
    special.SetValue(true);
    EXPECT_EQ(worn, &redGlow);
    // Switched off, it no longer follows; on again, it catches up.
    object.SetActive(false);
    manager.SetCurrentBallTheme(white);
    EXPECT_EQ(worn, &redGlow);
    object.SetActive(true);
    // The theme changed to white while the helper was off and the switch is still true, so
    // enabling must read both afresh to arrive at glow.
    EXPECT_EQ(worn, &glow);
}
