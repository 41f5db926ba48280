// Callback lists: Event for code-to-code links, BoundEvent for what the scene builders wire.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/RecycledMemory.h"
#include "platform/core/StructureGuard.h"

namespace Platform {

using EventToken = uint64_t;

namespace Detail {
// What a subscription and its owner share: cleared once, by an unsubscribe, a scoped
// connection, Clear or the event's end. A raise under way checks it before every call.
struct EventSlotState {
    bool connected = true;
};
}  // namespace Detail

// Invoked synchronously in subscription order. Subscribing while the event is being raised
// takes effect from the next raise; unsubscribing takes effect at once: an entry removed during
// a raise is not called later in that raise. Movable, not copyable: a subscription belongs to
// one event.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    // The subscriptions go with the move; connections to them stay valid.
    Event(Event&& other) noexcept
        : _entries(std::exchange(other._entries, {})), _lastToken(other._lastToken) {}
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            Clear();
            _entries = std::exchange(other._entries, {});
            _lastToken = std::max(_lastToken, other._lastToken);
        }
        return *this;
    }
    ~Event() { Clear(); }

    EventToken Subscribe(Callback callback) {
        const EventToken token = ++_lastToken;
        // Recycled memory: pooled views subscribe and unsubscribe all through play.
        auto slot = std::allocate_shared<Slot>(RecycledMemory::Allocator<Slot>());
        slot->token = token;
        slot->callback = std::move(callback);
        Writable().push_back(std::move(slot));
        return token;
    }
    void Unsubscribe(EventToken token) {
        if (!_entries) return;
        for (const auto& slot : *_entries) {
            if (slot->token == token) slot->connected = false;
        }
        Writable();  // drops the disconnected entries
    }
    void Clear() {
        if (!_entries) return;
        for (const auto& slot : *_entries) slot->connected = false;
        _entries.reset();
    }
    bool HasSubscribers() const { return SubscriberCount() > 0; }
    size_t SubscriberCount() const {
        if (!_entries) return 0;
        return static_cast<size_t>(
            std::count_if(_entries->begin(), _entries->end(), [](const auto& slot) { return slot->connected; }));
    }
    // The shared state of one subscription, for a ScopedConnection; empty for an unknown token.
    std::weak_ptr<Detail::EventSlotState> SlotOf(EventToken token) const {
        if (_entries) {
            for (const auto& slot : *_entries) {
                if (slot->token == token && slot->connected) return slot;
            }
        }
        return {};
    }

    void Invoke(Args... args) const {
        if (!_entries) return;
        // The snapshot keeps the list and every callback alive while callbacks edit the event,
        // or even end it.
        const std::shared_ptr<const SlotList> snapshot = _entries;
        const StructureGuard::Scope walk(StructureGuard::OfCurrentEngine(), Walk::Subscribers);
        for (const auto& slot : *snapshot) {
            if (slot->connected) slot->callback(args...);
        }
    }

private:
    struct Slot : Detail::EventSlotState {
        EventToken token = 0;
        Callback callback;
    };

    using SlotList = std::vector<std::shared_ptr<Slot>, RecycledMemory::Allocator<std::shared_ptr<Slot>>>;

    // The list to edit: copied first while a raise holds it; disconnected entries are dropped.
    SlotList& Writable() {
        if (!_entries) _entries = std::allocate_shared<SlotList>(RecycledMemory::Allocator<SlotList>());
        else if (_entries.use_count() > 1) _entries = std::allocate_shared<SlotList>(RecycledMemory::Allocator<SlotList>(), *_entries);
        std::erase_if(*_entries, [](const auto& slot) { return !slot->connected; });
        return *_entries;
    }

    std::shared_ptr<SlotList> _entries;  // copied on write while a raise holds it
    EventToken _lastToken = 0;                                     // tokens are never reused
};

// Owns one subscription: unsubscribes when it goes out of scope or is reset. Safe whichever of
// the two goes first, the event or the connection. Movable, not copyable.
class ScopedConnection {
public:
    ScopedConnection() = default;
    template <class... Args>
    ScopedConnection(Event<Args...>& event, EventToken token) : _slot(event.SlotOf(token)) {}
    ScopedConnection(ScopedConnection&& other) noexcept : _slot(std::exchange(other._slot, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            Reset();
            _slot = std::exchange(other._slot, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { Reset(); }

    void Reset() {
        if (const auto slot = std::exchange(_slot, {}).lock()) slot->connected = false;
    }
    bool IsConnected() const {
        const auto slot = _slot.lock();
        return slot && slot->connected;
    }

private:
    std::weak_ptr<Detail::EventSlotState> _slot;  // empty once reset or moved from
};

template <class... Args>
[[nodiscard]] ScopedConnection Connect(Event<Args...>& event, typename Event<Args...>::Callback callback) {
    const EventToken token = event.Subscribe(std::move(callback));
    return ScopedConnection(event, token);
}

// An event wired by a scene builder to labels, images, sounds or other components.
// Raising it does nothing until something is bound.
template <class... Args>
class BoundEvent {
public:
    void Bind(typename Event<Args...>::Callback callback) { _event.Subscribe(std::move(callback)); }
    void UnbindAll() { _event.Clear(); }
    bool IsBound() const { return _event.HasSubscribers(); }
    void Invoke(Args... args) const { _event.Invoke(args...); }

private:
    Event<Args...> _event;
};

}  // namespace Platform
