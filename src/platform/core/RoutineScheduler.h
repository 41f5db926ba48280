// Keeps every started frame routine and resumes them in their frame phases.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/FrameRoutine.h"
#include "platform/core/Object.h"
#include "platform/core/StructureGuard.h"

namespace Platform {

class Component;

struct RoutineRecord {
    Component* owner = nullptr;     // live for as long as the record runs: owners stop theirs
    FrameRoutine::Handle root;      // owned; destroying it destroys every nested frame
    FrameRoutine::Handle leaf;      // the innermost routine, the one to resume
    WaitState wait;                 // what the leaf waits for
    bool running = false;           // inside resume() or its wait condition
    bool ended = false;             // finished or stopped; the frame is gone or going
    // The owner's other routines: stopping an owner's routines walks these, not every record.
    RoutineRecord* previousOfOwner = nullptr;
    RoutineRecord* nextOfOwner = nullptr;
};

class RoutineScheduler {
public:
    // Marks its walks, and every routine's run, on the engine's guard.
    explicit RoutineScheduler(StructureGuard& guard) : _guard(guard) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, FrameRoutine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component& owner);
    // The routine phase: waits for a frame, seconds, a condition or an operation.
    void ResumeWaiting();
    void ResumeEndOfFrame();
    size_t RunningCount() const;

private:
    void Resume(RoutineRecord& record);
    bool CheckReady(RoutineRecord& record);
    void End(RoutineRecord& record);
    void Compact();
    static void LinkToOwner(RoutineRecord& record);
    static void UnlinkFromOwner(RoutineRecord& record);
    static RoutineRecord* FirstLiveOf(const Component& owner);
    static bool IsReady(const WaitState& wait);

    std::vector<std::shared_ptr<RoutineRecord>> _records;  // in start order; ended ones are compacted
    StructureGuard& _guard;                                 // the engine's
    int _walking = 0;                                       // resume walks under way: no compaction
};

}  // namespace Platform
