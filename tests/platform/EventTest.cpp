// Events: order, changes during a raise, scoped connections, bound events.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Event.h"

using namespace Platform;

// Checks who is called when the subscribers of an event, or the event itself, change while it is
// being raised. Subscribe returns a token for Unsubscribe; Connect wraps a subscription in a
// ScopedConnection that ends it on Reset or destruction. The callbacks record into local vectors
// and counters, so call order and call count can be compared after Invoke. BoundEvent is tested
// separately, before and after Bind.
TEST(Event, RaisesInSubscriptionOrderSubscribingDuringARaiseWaitsForTheNextUnsubscribingDoesNot) {
    Event<int> event;
    std::vector<int> calls;
    // Declared ahead of the first callback, which captures it by reference; the real token is
    // filled in below, before the first raise.
    EventToken second = 0;
    event.Subscribe([&](int v) {
        calls.push_back(v * 10 + 1);
        event.Unsubscribe(second);
        event.Subscribe([&](int w) { calls.push_back(w * 10 + 3); });
    });
    second = event.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{11})) << "removed during the raise, so not called in it";
    calls.clear();
    event.Invoke(2);
    // The first callback adds one more each raise; the removed one is gone.
    EXPECT_EQ(calls, (std::vector<int>{21, 23}));
}

TEST(Event, ScopedConnectionUnsubscribesWhenItGoes) {
    Event<> event;
    int count = 0;
    {
        ScopedConnection connection = Connect(event, [&] { ++count; });
        event.Invoke();
        // The move hands the subscription over, so the emptied connection must not end it. The
        // second Invoke still counts, the third comes after the scope has closed, and the total is
        // 2.
        ScopedConnection moved = std::move(connection);
        event.Invoke();
    }
    event.Invoke();
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(Event, AConnectionResetDuringARaiseIsNotCalledLaterInIt) {
    Event<> event;
    std::vector<int> calls;
    // Exists before first so that the callback can refer to it; it is connected afterwards, which
    // places it later in the raise.
    ScopedConnection second;
    ScopedConnection first = Connect(event, [&] {
        calls.push_back(1);
        second.Reset();
    });
    second = Connect(event, [&] { calls.push_back(2); });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 1}));
    EXPECT_EQ(event.SubscriberCount(), 1u);
}

TEST(Event, AConnectionMayOutliveItsEvent) {
    ScopedConnection connection;
    {
        Event<int> event;
        connection = Connect(event, [](int) {});
        EXPECT_TRUE(connection.IsConnected());
    }
    EXPECT_FALSE(connection.IsConnected());
    connection.Reset();  // the event is gone: nothing to reach
}

TEST(Event, AnEventEndedDuringItsRaiseCallsNoOneElse) {
    auto event = std::make_unique<Event<>>();
    int later = 0;
    // Destroys the event while its own Invoke is still running, so Invoke has to notice this and
    // stop without touching the event again.
    event->Subscribe([&] { event.reset(); });
    event->Subscribe([&] { ++later; });
    event->Invoke();
    EXPECT_EQ(later, 0);
}

TEST(BoundEvent, DoesNothingUntilBound) {
    BoundEvent<const std::string&> label;
    EXPECT_FALSE(label.IsBound());
    label.Invoke("ignored");
    std::string shown;
    label.Bind([&](const std::string& text) { shown = text; });
    label.Invoke("Level 3");
    EXPECT_EQ(shown, "Level 3");
}
