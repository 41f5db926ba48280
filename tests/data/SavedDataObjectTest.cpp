// Saved data objects: keys, defaults recorded, event order, typed additions, views.
#include <gtest/gtest.h>

#include <limits>
#include <variant>

#include "data/JsonDataStorage.h"
#include "data/MoneyStoreObject.h"
#include "data/SavedDataObjects.h"
#include "data/SavedObjectViews.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"

using namespace Packs::DataManager;

namespace {

// Gives each test its own empty storage and world, with saved objects wired by hand to that one
// storage. Most saved objects here are locals of a test body, so they die before the fixture's
// world does. A view in the world keeps plain pointers to them, which is why some tests empty the
// scene before they return.
struct SavedFixture : ::testing::Test {
    SavedFixture() { storage.fileName = "save.json"; }
    // Returns the object itself, so that a test can set its default or first value in the same
    // statement. The object only points at the fixture's storage. With key left empty, the name
    // serves as the key.
    template <class T>
    T& Wire(T& object, const std::string& name, const std::string& key = {}) {
        object.SetName(name);
        object.dataKey = key;
        object.sourceData.objTarget = &storage;
        return object;
    }
    TestSupport::TestWorld world;
    BaseDataStorage::JsonDataStorage storage;
};

TEST_F(SavedFixture, EmptyKeyUsesTheNameAndSharedKeysShareTheValue) {
    SavedDataIntObject byName, byKey;
    Wire(byName, "level");
    // The name differs but the key is "level", the same entry byName reaches through its name, so
    // a write through one object is read through the other.
    Wire(byKey, "other", "level");
    byName.SetValue(7);
    EXPECT_EQ(byKey.Value(), 7);
    EXPECT_EQ(byName.DataKey(), "level");
}

TEST_F(SavedFixture, FirstReadRecordsTheDefaultWithoutMarkingAChange) {
    SavedDataIntObject diamonds;
    Wire(diamonds, "diamonds").defaultValue = 300;
    // Without this save the last check could not tell a flag raised by the read from the one a new
    // storage starts with.
    storage.SaveData(false);  // clears the initial flag
    EXPECT_EQ(diamonds.Value(), 300);
    EXPECT_TRUE(storage.Dict()->Contains("diamonds"));
    EXPECT_FALSE(storage.DataChanged());
}

TEST_F(SavedFixture, WritesRaiseBothEventsEveryTimeAfterTheStorageHoldsTheValue) {
    SavedDataIntObject score;
    Wire(score, "score");
    std::vector<std::string> calls;
    // This event carries no value, so the callback reads it back through the object. Getting
    // "object:5" shows that the storage already held 5 when the event came.
    const auto objectChanged = score.SubscribeOnDataObjectChanged([&] { calls.push_back("object:" + std::to_string(score.Value())); });
    const auto dataChanged = score.SubscribeOnDataChanged([&](int v) { calls.push_back("data:" + std::to_string(v)); });
    score.SetValue(5);
    score.SetValue(5);
    // The second write of 5 changes nothing and still raises both events, the one with the value
    // first.
    EXPECT_EQ(calls, (std::vector<std::string>{"data:5", "object:5", "data:5", "object:5"}));
}

TEST_F(SavedFixture, TypedAdditions) {
    SavedDataIntObject index;
    Wire(index, "index").SetValue(4);
    // The text of an int object is its value plus one, so a stored 4 reads "5". The value itself
    // stays 4, which is why adding -6 gives -2 below.
    EXPECT_EQ(index.GetValueString(), "5");
    index.AddInt(-6);
    EXPECT_EQ(index.Value(), -2);

    SavedDataBoolObject flag;
    Wire(flag, "flag");
    flag.InvertValue();
    EXPECT_TRUE(flag.Value());
    EXPECT_EQ(flag.GetValueString(), "True");

    MoneyStoreObject money;
    Wire(money, "money").SetMoney(250);
    int changes = 0;
    const auto changed = money.SubscribeOnMoneyChanged([&] { ++changes; });
    money.MaxMoney();
    // MaxMoney adds 1,000,000 to what is there and does not jump to a maximum: 250 becomes
    // 1,000,250.
    EXPECT_EQ(money.Money(), 1000250);
    money.SetMoney(250);
    money.AddMoney(-300);
    // There is no floor at zero: 250 - 300 is stored as -50.
    EXPECT_EQ(money.Money(), -50);
    // Leaves room for only 5 more, so the next MaxMoney would overflow a 32-bit integer if the sum
    // were not held at the limit.
    money.SetMoney(std::numeric_limits<int32_t>::max() - 5);
    money.MaxMoney();
    EXPECT_EQ(money.Money(), std::numeric_limits<int32_t>::max());  // held, not wrapped round
    money.ResetMoney();
    EXPECT_EQ(money.Money(), 0);
    // One event for each of the six calls made since subscribing: MaxMoney twice, SetMoney twice,
    // AddMoney and ResetMoney once each. The first SetMoney(250) came before the subscription.
    EXPECT_EQ(changes, 6);
    EXPECT_TRUE(std::holds_alternative<int32_t>(storage.Dict()->Entries().at("money")));

    SavedDataDoubleObject ratio;
    Wire(ratio, "ratio").SetValue(2.5);
    EXPECT_EQ(ratio.GetValueString(), "2.5");
}

TEST_F(SavedFixture, RecordDefaultIsSharedByReference) {
    SavedDataColorObject color;
    Wire(color, "color").defaultValue = std::make_shared<SerializedColor>(Platform::Color(1, 0, 0, 1));
    auto read = color.Value();
    // Compares the pointers, not the colours: the read hands out the very record that is the
    // default. The edit below therefore changes the default as well as the stored value.
    EXPECT_EQ(read, color.defaultValue);
    read->g = 0.5f;  // changes the stored value in memory, silently
    EXPECT_EQ(color.Value()->g, 0.5f);
}

TEST_F(SavedFixture, WithoutAStorageTheDefaultAndTheLoggedError) {
    Platform::LogCapture capture;
    SavedDataIntObject lost;
    lost.defaultValue = 9;
    EXPECT_EQ(lost.Value(), 9);
    lost.SetValue(1);
    // One error for the read and one for the write, as neither finds a storage.
    EXPECT_EQ(capture.Count("IDataStorage cannot be null!"), 2u);
}

TEST_F(SavedFixture, IntViewSendsAllValuesOnAnyChangeAndCatchesUpWhenEnabledAgain) {
    SavedDataIntObject a, b;
    Wire(a, "a");
    Wire(b, "b").SetValue(10);
    auto& object = world.Create("view");
    // Inactive while the view is set up, so that its first update comes when the targets, the
    // delta and the callbacks are all in place.
    object.SetActive(false);
    auto& view = object.AddComponent<Packs::SavedIntObjectView::SavedIntObjectView>();
    view.targets = {&a, &b};
    view.delta = 1;
    std::vector<std::vector<int>> sent;
    std::string firstText;
    view.updateIntCallBack.Bind([&](const std::vector<int32_t>& v) { sent.push_back(v); });
    view.updateFirstStringCallBack.Bind([&](const std::string& t) { firstText = t; });
    object.SetActive(true);
    b.SetValue(20);
    // The delta of 1 is added to each value: a was never written and counts as 0, giving {1, 11}.
    // When b becomes 20, the whole list is sent again, the unchanged a included.
    EXPECT_EQ(sent, (std::vector<std::vector<int>>{{1, 11}, {1, 21}}));
    EXPECT_EQ(firstText, "1");
    object.SetActive(false);
    a.SetValue(5);
    EXPECT_EQ(sent.size(), 2u);
    object.SetActive(true);
    // The write of 5 to a was missed while inactive. Enabling reads all targets afresh, so 5 + 1
    // arrives without another write.
    EXPECT_EQ(sent.back(), (std::vector<int>{6, 21}));

    auto& empty = world.Create("empty").AddComponent<Packs::SavedFloatObjectView::SavedFloatObjectView>();
    // Starting values the view would not send, so the checks prove that both callbacks ran even
    // with no targets.
    float first = -1;
    size_t count = 99;
    empty.updateCallBackFirstFloat.Bind([&](float f) { first = f; });
    empty.updateCallBackFloats.Bind([&](const std::vector<float>& v) { count = v.size(); });
    empty.UpdateView();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(count, 0u);
    world.Scene().DestroyAll();  // views go before the assets they watch, as in the game
}

TEST_F(SavedFixture, DoubleAndBoolViews) {
    Platform::LogCapture capture;
    SavedDataDoubleObject speed;
    Wire(speed, "speed").SetValue(1.25);
    SavedDataBoolObject sound;
    Wire(sound, "Sound");
    auto& object = world.Create("views");
    object.SetActive(false);
    auto& doubleView = object.AddComponent<Packs::SavedDoubleObjectView::SavedDoubleObjectView>();
    doubleView.target = &speed;
    std::string text;
    doubleView.actionChangedString.Bind([&](const std::string& t) { text = t; });
    auto& boolView = object.AddComponent<Packs::SavedBoolObjectView::SavedBoolObjectView>();
    boolView.target = &sound;
    std::vector<std::string> states;
    boolView.onActive.Bind([&] { states.push_back("on"); });
    boolView.onInactive.Bind([&] { states.push_back("off"); });
    object.SetActive(true);
    EXPECT_EQ(text, "1.25");
    // The flag was never written and reads false, so enabling the view reports "off" at once.
    EXPECT_EQ(states, (std::vector<std::string>{"off"}));
    sound.SetValue(true);
    EXPECT_EQ(states, (std::vector<std::string>{"off", "on"}));
    // The logged text joins the object's name, "Sound", and its value as text, "True".
    EXPECT_TRUE(capture.Contains("UpdateView: SoundTrue"));
    world.Scene().DestroyAll();
}

TEST_F(SavedFixture, AViewRetargetedWhileEnabledMovesItsSubscriptions) {
    SavedDataIntObject oldTarget, newTarget;
    Wire(oldTarget, "old").SetValue(1);
    Wire(newTarget, "new").SetValue(2);
    auto& view = world.Create("view").AddComponent<Packs::SavedIntObjectView::SavedIntObjectView>();
    view.targets = {&oldTarget};
    std::vector<int> shown;
    view.updateFirstIntCallBack.Bind([&](int32_t v) { shown.push_back(v); });
    // On an enabled view this sends the new target's 2 at once and drops the old subscription, so
    // the 10 written next is not shown.
    view.SetTargets({&newTarget});
    oldTarget.SetValue(10);
    newTarget.SetValue(20);
    EXPECT_EQ(shown, (std::vector<int>{2, 20})) << "shown at once, then only the new target's changes";
    view.Owner().SetActive(false);
    newTarget.SetValue(30);
    EXPECT_EQ(shown.size(), 2u);

    SavedDataDoubleObject slow, fast;
    Wire(slow, "slow").SetValue(0.5);
    Wire(fast, "fast").SetValue(2);
    auto& doubleView = world.Create("speed").AddComponent<Packs::SavedDoubleObjectView::SavedDoubleObjectView>();
    std::vector<double> speeds;
    doubleView.actionChangedDouble.Bind([&](double v) { speeds.push_back(v); });
    // Each SetTarget shows the current value, 0.5 and then 2. After the second, slow is no longer
    // followed and its 0.25 does not appear.
    doubleView.SetTarget(&slow);
    doubleView.SetTarget(&fast);
    slow.SetValue(0.25);
    fast.SetValue(3);
    EXPECT_EQ(speeds, (std::vector<double>{0.5, 2, 3}));
}

TEST_F(SavedFixture, AnIntViewShowsExactlyItsCurrentTargetsAfterFewerOrMore) {
    SavedDataIntObject a, b;
    Wire(a, "a").SetValue(1);
    Wire(b, "b").SetValue(20);
    auto& view = world.Create("view").AddComponent<Packs::SavedIntObjectView::SavedIntObjectView>();
    view.delta = -3;
    std::vector<std::vector<std::string>> texts;
    std::vector<std::string> firstTexts;
    std::vector<int> firsts;
    view.updateStringCallBack.Bind([&](const std::vector<std::string>& t) { texts.push_back(t); });
    view.updateFirstStringCallBack.Bind([&](const std::string& t) { firstTexts.push_back(t); });
    view.updateFirstIntCallBack.Bind([&](int32_t v) { firsts.push_back(v); });
    view.SetTargets({&a, &b});
    view.SetTargets({&b});
    // An empty list still sends an update, with no texts, an empty first text and a plain 0
    // without the delta, so that a label does not go on showing "17".
    view.SetTargets({});
    // A null target keeps its place and counts as 0, so with the delta of -3 it shows as "-3" and
    // also supplies the first value.
    view.SetTargets({nullptr, &a});
    using Texts = std::vector<std::vector<std::string>>;
    EXPECT_EQ(texts, (Texts{{"-2", "17"}, {"17"}, {}, {"-3", "-2"}}));
    EXPECT_EQ(firstTexts, (std::vector<std::string>{"-2", "17", "", "-3"}));
    EXPECT_EQ(firsts, (std::vector<int>{-2, 17, 0, -3}));
    world.Scene().DestroyAll();
}

TEST_F(SavedFixture, AViewWhoseTargetsChangedWhileEnabledLeavesNoCallbackBehindWhenItGoes) {
    SavedDataIntObject first, second;
    Wire(first, "first");
    Wire(second, "second");
    auto& object = world.Create("view");
    auto& view = object.AddComponent<Packs::SavedIntObjectView::SavedIntObjectView>();
    view.targets = {&first};
    // Assigning the field does not subscribe by itself; switching the object off and on does.
    object.SetActive(false);
    object.SetActive(true);  // connected to first
    // From here the list names second while the live subscription is still on first. Teardown has
    // to drop the subscription that was made; going by the current list would leave first calling
    // a freed view.
    view.targets = {&second};
    object.Destroy();
    world.Step();  // frees the view
    first.SetValue(1);  // must not call into the freed view
    second.SetValue(2);
    EXPECT_FALSE(first.OnDataChanged.HasSubscribers());
    EXPECT_FALSE(second.OnDataChanged.HasSubscribers());
}

TEST_F(SavedFixture, AViewWithoutItsTargetSaysSoOnceWithItsObjectsName) {
    Platform::LogCapture capture;
    auto& object = world.Create("SpeedLabel");
    object.AddComponent<Packs::SavedDoubleObjectView::SavedDoubleObjectView>();
    object.SetActive(false);
    object.SetActive(true);
    // The view is enabled more than once without a target, yet the message is logged a single
    // time.
    EXPECT_EQ(capture.Count("SavedDoubleObjectView on 'SpeedLabel' needs a target, which is not wired"), 1u);
}

}  // namespace
