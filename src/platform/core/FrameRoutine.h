// Frame routines: C++20 coroutines that wait for frames, seconds, conditions or other routines.
//
// A routine is a function returning FrameRoutine that uses co_await on one of the waits below.
// Component::StartRoutine runs it at once up to its first wait; the engine resumes it in the
// routine phase of a later frame (after Update) or, for WaitEndOfFrame, after drawing.
//
// The conditions of WaitUntil and WaitWhile must be trivially destructible: capture pointers and
// references ([this], [&state]), not strings, functions or shared pointers. GCC 12 destroys a
// lambda temporary that is part of a co_await expression twice, so `co_await WaitUntil([name] {
// ... })` with a std::string capture frees the string twice; a condition with nothing to destroy
// is immune, and any other is refused at compile time.
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/RecycledMemory.h"

namespace Platform {

struct RoutineRecord;

class FrameRoutine {
public:
    struct promise_type {
        RoutineRecord* record = nullptr;       // the started routine this frame belongs to
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
        bool finished = false;

        // Routines start and end all the time (one per ball fired): their frames are recycled.
        static void* operator new(std::size_t size) { return RecycledMemory::Allocate(size); }
        static void operator delete(void* memory, std::size_t size) noexcept { RecycledMemory::Free(memory, size); }

        FrameRoutine get_return_object() {
            return FrameRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct FinalAwaiter {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                    h.promise().finished = true;
                    if (auto next = h.promise().continuation) return next;
                    return std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return FinalAwaiter{};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    FrameRoutine() = default;
    explicit FrameRoutine(Handle handle) : _handle(handle) {}
    FrameRoutine(FrameRoutine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    FrameRoutine& operator=(FrameRoutine&& other) noexcept {
        if (this != &other) {
            Release();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    FrameRoutine(const FrameRoutine&) = delete;
    FrameRoutine& operator=(const FrameRoutine&) = delete;
    ~FrameRoutine() { Release(); }

    bool IsValid() const { return static_cast<bool>(_handle); }
    // Destroys the coroutine frame, and with it any nested routine it is awaiting.
    void Release() {
        if (_handle) std::exchange(_handle, {}).destroy();
    }
    Handle Take() { return std::exchange(_handle, {}); }

    // co_await on another routine runs it to its end as part of this one.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        _handle.promise().continuation = parent;
        _handle.promise().record = parent.promise().record;
        return _handle;
    }
    void await_resume() const noexcept {}

private:
    Handle _handle;
};

// Something that finishes later (an HTTP request); a routine can wait for it.
class IAsyncOperation {
public:
    virtual ~IAsyncOperation() = default;
    virtual bool IsDone() const = 0;
};

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until, Operation, EndOfFrame };

// How a suspended routine waits; filled in by the awaitables.
struct WaitState {
    WaitKind kind = WaitKind::None;
    uint64_t sinceFrame = 0;             // a wait never ends in the frame it began
    double until = 0;                    // game or real time the seconds waits end at
    std::function<bool()> predicate;     // for Until
    std::shared_ptr<const IAsyncOperation> operation;  // for Operation
};

namespace RoutineWaits {
// Whether the routine suspends: a wait that already holds goes on at once, unless the routine
// was stopped meanwhile, which then ends here.
bool Suspend(FrameRoutine::Handle h, WaitState state, bool ready);
}

namespace Detail {
struct WaitAwaiter {
    WaitState state;
    bool ready = false;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(FrameRoutine::Handle h) { return RoutineWaits::Suspend(h, std::move(state), ready); }
    void await_resume() const noexcept {}
};
}  // namespace Detail

// The routine phase of the next frame.
Detail::WaitAwaiter NextFrame();
// Seconds of scaled game time: stands still while the time scale is 0.
Detail::WaitAwaiter WaitSeconds(float seconds);
// Seconds of real time, whatever the time scale.
Detail::WaitAwaiter WaitRealSeconds(float seconds);
// A condition a routine may wait on: called as bool, with nothing to destroy (see the top).
template <class Condition>
concept WaitCondition = std::is_trivially_destructible_v<std::remove_cvref_t<Condition>> &&
                        std::is_invocable_r_v<bool, std::remove_cvref_t<Condition>&>;

namespace Detail {
// Until the condition holds (until) or stops holding; checked at the wait, then once per phase.
WaitAwaiter WaitOnCondition(std::function<bool()> condition, bool until);

template <class Condition>
constexpr void CheckWaitCondition() {
    static_assert(std::is_invocable_r_v<bool, std::remove_cvref_t<Condition>&>,
                  "A wait condition is called without arguments and answers bool");
    static_assert(std::is_trivially_destructible_v<std::remove_cvref_t<Condition>>,
                  "A wait condition must be trivially destructible: GCC 12 destroys a lambda temporary in a "
                  "co_await expression twice, so a capture of a std::string, std::function or shared pointer "
                  "would be freed twice. Capture pointers or references ([this], [&state]) instead.");
}
}  // namespace Detail

// Until the condition holds; checked at the wait and then once per routine phase.
template <class Condition>
Detail::WaitAwaiter WaitUntil(Condition&& condition) {
    Detail::CheckWaitCondition<Condition>();
    return Detail::WaitOnCondition(std::function<bool()>(std::forward<Condition>(condition)), true);
}
// Until the condition stops holding.
template <class Condition>
Detail::WaitAwaiter WaitWhile(Condition&& condition) {
    Detail::CheckWaitCondition<Condition>();
    return Detail::WaitOnCondition(std::function<bool()>(std::forward<Condition>(condition)), false);
}
// After the frame has been drawn.
Detail::WaitAwaiter WaitEndOfFrame();
// Until the operation reports done.
Detail::WaitAwaiter WaitFor(std::shared_ptr<const IAsyncOperation> operation);

// What StartRoutine returns; stays safe to use after the routine has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineRecord> record) : _record(std::move(record)) {}
    // True while the routine has neither finished nor been stopped.
    bool IsRunning() const;
    std::weak_ptr<RoutineRecord> Record() const { return _record; }

private:
    std::weak_ptr<RoutineRecord> _record;
};

}  // namespace Platform
