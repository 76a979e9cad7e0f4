/*
 * Drives the coroutines that behaviours start: the first step runs at once, later ones when the
 * stored wait is over. Ending a routine destroys its frame and empties its handle, while the entry
 * stays in the list until it is compacted. Resumed code may itself start or stop routines, so a
 * stop aimed at a running one is only flagged and carried out once control is back.
 */
#include "engine/routine_runner.h"

#include <algorithm>

#include "engine/clock.h"
#include "engine/errors.h"
#include "engine/world.h"

namespace sr {

RoutineRunner::RoutineRunner(World& world, const Clock& clock, LoadDone load_done)
    : world_(world), clock_(clock), load_done_(std::move(load_done)) {}

// A coroutine handle does not free its frame, so whatever is still suspended is destroyed here.
RoutineRunner::~RoutineRunner() {
    for (auto& e : entries_)
        if (e->handle) e->handle.destroy();
}

void RoutineRunner::end(Entry& entry) {
    if (entry.handle) entry.handle.destroy();
    entry.handle = {};
}

void RoutineRunner::step(Entry& entry) {
    // Counts nested steps: a routine that starts another brings this to 2, and start then leaves
    // the list uncompacted for the loop further out.
    ++depth_;
    entry.resuming = true;
    entry.handle.resume();
    entry.resuming = false;
    --depth_;
    if (entry.stop) {
        end(entry);
        return;
    }
    auto& promise = entry.handle.promise();
    if (promise.error) {
        // The error and the owner are copied out first, because ending the entry destroys the
        // promise that holds the error.
        std::exception_ptr error = promise.error;
        Behaviour* owner = entry.owner.get();
        end(entry);
        world_.run_safely([&] { std::rethrow_exception(error); }, World::CallSite::routine(owner));
        return;
    }
    if (entry.handle.done()) end(entry);
}

void RoutineRunner::start(Behaviour& behaviour, Routine routine) {
    if (!behaviour.object().active_in_hierarchy())
        throw EngineError("start_routine: '" + behaviour.object().path() +
                          "' is inactive; a routine needs an active object");
    Routine::Handle h = routine.release();
    if (!h) return;
    // Entries live on the heap, so the references held by running steps survive when the vector
    // grows.
    entries_.push_back(std::make_unique<Entry>(Entry{.handle = h, .owner = ref_to(behaviour)}));
    Entry& entry = *entries_.back();
    entry.handle.promise().wait = RoutineWait{};
    step(entry);
    if (depth_ == 0) compact();
}

bool RoutineRunner::wait_over(const RoutineWait& wait) const {
    switch (wait.kind) {
        case WaitKind::None:
            return true;
        // Strictly later: a wait noted in frame 10 is over in frame 11. The time waits are over at
        // the exact nanosecond.
        case WaitKind::Frame:
            return clock_.frame > wait.frame;
        case WaitKind::GameTime:
            return clock_.game_ns >= wait.until_ns;
        case WaitKind::RealTime:
            return clock_.real_ns >= wait.until_ns;
        case WaitKind::AsyncLoad:
            return load_done_ && load_done_(wait.operation);
    }
    return true;
}

void RoutineRunner::resume_due() {
    std::size_t count = entries_.size();
    // Goes by index, since a resumed routine may append to entries_ and invalidate iterators.
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (!e.handle || e.stop) continue;
        if (!e.owner) {  // its behaviour went
            end(e);
            continue;
        }
        if (wait_over(e.handle.promise().wait)) step(e);
    }
    compact();
}

void RoutineRunner::stop_object(ObjectId object) {
    for (auto& e : entries_) {
        if (!e->handle || e->owner.id() != object) continue;
        // Destroying a coroutine that is not suspended is undefined behaviour, so step does it
        // after the resume returns.
        if (e->resuming)
            e->stop = true;
        else
            end(*e);
    }
}

void RoutineRunner::stop_behaviour(const Behaviour& behaviour) {
    Ref<Behaviour> self = ref_to(behaviour);
    for (auto& e : entries_) {
        if (!e->handle || !(e->owner == self)) continue;
        if (e->resuming)
            e->stop = true;
        else
            end(*e);
    }
}

void RoutineRunner::lapse() {
    // A routine in the middle of a step is left alone; the next resume_due finds its owner gone
    // and ends it.
    for (auto& e : entries_)
        if (e->handle && !e->resuming && !e->owner) end(*e);
    if (depth_ == 0) compact();
}

void RoutineRunner::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->handle; }),
                   entries_.end());
}

std::size_t RoutineRunner::running() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->handle && !e->stop; }));
}

}  // namespace sr
