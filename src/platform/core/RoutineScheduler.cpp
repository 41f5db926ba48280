// Starting, resuming and stopping frame routines.
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Platform {

namespace {
// Seconds waits end when the clock reaches the target; float steps must not add a frame.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

void FrameRoutine::promise_type::unhandled_exception() {
    // Exceptions are not used for control; one that escapes a routine ends that routine only.
    Log::Error("A frame routine ended with an unhandled exception");
}

bool RoutineHandle::IsRunning() const {
    const auto record = _record.lock();
    return record && !record->ended;
}

namespace RoutineWaits {
bool Suspend(FrameRoutine::Handle h, WaitState state, bool ready) {
    RoutineRecord* record = h.promise().record;
    if (ready && !record->ended) return false;
    state.sinceFrame = Time::FrameCount();
    record->leaf = h;
    record->wait = std::move(state);
    return true;
}
}  // namespace RoutineWaits

namespace {
WaitState Wait(WaitKind kind) {
    WaitState state;
    state.kind = kind;
    return state;
}
}  // namespace

Detail::WaitAwaiter NextFrame() { return {Wait(WaitKind::NextFrame)}; }

Detail::WaitAwaiter WaitSeconds(float seconds) {
    WaitState state = Wait(WaitKind::GameSeconds);
    state.until = Time::GameTime() + seconds;
    return {std::move(state)};
}

Detail::WaitAwaiter WaitRealSeconds(float seconds) {
    WaitState state = Wait(WaitKind::RealSeconds);
    state.until = Time::RealTime() + seconds;
    return {std::move(state)};
}

Detail::WaitAwaiter Detail::WaitOnCondition(std::function<bool()> condition, bool until) {
    // Made here, outside any co_await expression: the wrapping lambda may own what it likes.
    if (!until) condition = [negated = std::move(condition)] { return !negated(); };
    const bool ready = condition();
    WaitState state = Wait(WaitKind::Until);
    state.predicate = std::move(condition);
    return {std::move(state), ready};
}

Detail::WaitAwaiter WaitEndOfFrame() { return {Wait(WaitKind::EndOfFrame)}; }

Detail::WaitAwaiter WaitFor(std::shared_ptr<const IAsyncOperation> operation) {
    const bool ready = !operation || operation->IsDone();
    WaitState state = Wait(WaitKind::Operation);
    state.operation = std::move(operation);
    return {std::move(state), ready};
}

RoutineScheduler::~RoutineScheduler() {
    // Ending a routine destroys its frame, whose locals may start or stop others meanwhile.
    const StructureGuard::Scope walk(&_guard, Walk::Routines);
    while (!_records.empty()) {
        std::vector<std::shared_ptr<RoutineRecord>> records = std::move(_records);
        _records.clear();
        for (const auto& record : records) End(*record);
    }
}

RoutineHandle RoutineScheduler::Start(Component& owner, FrameRoutine routine) {
    if (!routine.IsValid()) return {};
    auto record = std::allocate_shared<RoutineRecord>(RecycledMemory::Allocator<RoutineRecord>());
    record->owner = &owner;
    record->root = routine.Take();
    record->root.promise().record = record.get();
    record->leaf = record->root;
    ++owner._routineCount;
    LinkToOwner(*record);
    _records.push_back(record);
    Resume(*record);
    return RoutineHandle(record);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (const auto record = handle.Record().lock()) End(*record);
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (owner._routineCount == 0) return;
    const StructureGuard::Scope walk(&_guard, Walk::Routines);
    // From the owner's first live routine again after each stop: ending one runs its frame's
    // destructors, which may start or stop others of the same owner.
    ++_walking;
    while (RoutineRecord* record = FirstLiveOf(owner)) End(*record);
    --_walking;
}

void RoutineScheduler::Resume(RoutineRecord& record) {
    if (record.ended) return;
    // A routine's run is a walk of its own even when it starts between frames: its owner and
    // record must outlive the resume.
    const StructureGuard::Scope walk(&_guard, Walk::Routines);
    record.running = true;
    record.wait = {};
    record.leaf.resume();
    record.running = false;
    // A stop from inside the routine is carried out here, once it has suspended.
    if (record.ended || record.root.promise().finished) {
        record.ended = false;
        End(record);
    }
}

bool RoutineScheduler::CheckReady(RoutineRecord& record) {
    // A wait condition is game code too: a stop it makes must not destroy it while it runs.
    const StructureGuard::Scope walk(&_guard, Walk::Routines);
    record.running = true;
    const bool ready = IsReady(record.wait);
    record.running = false;
    if (record.ended) {
        record.ended = false;
        End(record);
        return false;
    }
    return ready;
}

void RoutineScheduler::End(RoutineRecord& record) {
    if (record.ended) return;
    record.ended = true;
    if (record.running) return;  // Resume finishes the job
    if (record.owner) {
        --record.owner->_routineCount;
        UnlinkFromOwner(record);
    }
    record.owner = nullptr;
    if (record.root) std::exchange(record.root, {}).destroy();
    record.leaf = {};
    record.wait = {};
}

bool RoutineScheduler::IsReady(const WaitState& wait) {
    if (wait.kind == WaitKind::None || wait.kind == WaitKind::EndOfFrame) return false;
    if (Time::FrameCount() <= wait.sinceFrame) return false;
    switch (wait.kind) {
        case WaitKind::NextFrame: return true;
        case WaitKind::GameSeconds: return Time::GameTime() + kTimeEpsilon >= wait.until;
        case WaitKind::RealSeconds: return Time::RealTime() + kTimeEpsilon >= wait.until;
        case WaitKind::Until: return wait.predicate();
        case WaitKind::Operation: return !wait.operation || wait.operation->IsDone();
        default: return false;
    }
}

void RoutineScheduler::ResumeWaiting() {
    // Routines started during this phase ran to their first wait already and are not ready.
    // Records stay where they are until the outermost walk compacts: a routine started
    // meanwhile only grows the list.
    const size_t count = _records.size();
    const StructureGuard::Scope walk(&_guard, Walk::Routines);
    ++_walking;
    for (size_t i = 0; i < count; ++i) {
        RoutineRecord* record = _records[i].get();
        if (!record->ended && CheckReady(*record)) Resume(*record);
    }
    --_walking;
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    const size_t count = _records.size();
    const uint64_t frame = Time::FrameCount();
    const StructureGuard::Scope walk(&_guard, Walk::Routines);
    ++_walking;
    for (size_t i = 0; i < count; ++i) {
        RoutineRecord* record = _records[i].get();
        if (!record->ended && record->wait.kind == WaitKind::EndOfFrame && record->wait.sinceFrame <= frame)
            Resume(*record);
    }
    --_walking;
    Compact();
}

void RoutineScheduler::LinkToOwner(RoutineRecord& record) {
    Component& owner = *record.owner;
    record.nextOfOwner = owner._firstRoutine;
    if (owner._firstRoutine) owner._firstRoutine->previousOfOwner = &record;
    owner._firstRoutine = &record;
}

void RoutineScheduler::UnlinkFromOwner(RoutineRecord& record) {
    if (record.previousOfOwner) record.previousOfOwner->nextOfOwner = record.nextOfOwner;
    else record.owner->_firstRoutine = record.nextOfOwner;
    if (record.nextOfOwner) record.nextOfOwner->previousOfOwner = record.previousOfOwner;
    record.previousOfOwner = nullptr;
    record.nextOfOwner = nullptr;
}

// A routine stopped while it runs stays linked, marked ended, until its resume returns.
RoutineRecord* RoutineScheduler::FirstLiveOf(const Component& owner) {
    for (RoutineRecord* record = owner._firstRoutine; record; record = record->nextOfOwner) {
        if (!record->ended) return record;
    }
    return nullptr;
}

void RoutineScheduler::Compact() {
    if (_walking > 0) return;
    std::erase_if(_records, [](const std::shared_ptr<RoutineRecord>& r) { return r->ended; });
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(
        std::count_if(_records.begin(), _records.end(), [](const auto& r) { return !r->ended; }));
}

}  // namespace Platform
