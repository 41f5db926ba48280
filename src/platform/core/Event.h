// Callback lists: Event for code-to-code links, BoundEvent for what the scene builders wire.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

using EventToken = uint64_t;

// Invoked synchronously in subscription order. Subscribing or unsubscribing while the event is
// being raised is safe and takes effect from the next raise.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    EventToken Subscribe(Callback callback) {
        const EventToken token = ++_lastToken;
        Writable().push_back({token, std::move(callback)});
        return token;
    }
    void Unsubscribe(EventToken token) {
        if (!_entries) return;
        auto& entries = Writable();
        std::erase_if(entries, [token](const Entry& e) { return e.token == token; });
    }
    void Clear() { _entries.reset(); }
    bool HasSubscribers() const { return _entries && !_entries->empty(); }
    size_t SubscriberCount() const { return _entries ? _entries->size() : 0; }

    void Invoke(Args... args) const {
        if (!_entries) return;
        // Holding the list keeps it alive and unchanged while callbacks edit the event.
        const std::shared_ptr<const std::vector<Entry>> snapshot = _entries;
        for (const Entry& e : *snapshot) e.callback(args...);
    }

private:
    struct Entry {
        EventToken token;
        Callback callback;
    };

    std::vector<Entry>& Writable() {
        if (!_entries) _entries = std::make_shared<std::vector<Entry>>();
        else if (_entries.use_count() > 1) _entries = std::make_shared<std::vector<Entry>>(*_entries);
        return *_entries;
    }

    std::shared_ptr<std::vector<Entry>> _entries;  // copied on write while a raise holds it
    EventToken _lastToken = 0;                     // tokens are never reused
};

// Unsubscribes when it goes out of scope or is reset; movable, not copyable.
class ScopedConnection {
public:
    ScopedConnection() = default;
    template <class... Args>
    ScopedConnection(Event<Args...>& event, EventToken token)
        : _disconnect([&event, token] { event.Unsubscribe(token); }) {}
    ScopedConnection(ScopedConnection&& other) noexcept : _disconnect(std::exchange(other._disconnect, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            Reset();
            _disconnect = std::exchange(other._disconnect, {});
        }
        return *this;
    }
    ~ScopedConnection() { Reset(); }
    void Reset() {
        if (_disconnect) std::exchange(_disconnect, {})();
    }
    bool IsConnected() const { return static_cast<bool>(_disconnect); }

private:
    std::function<void()> _disconnect;
};

template <class... Args>
ScopedConnection Connect(Event<Args...>& event, typename Event<Args...>::Callback callback) {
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
