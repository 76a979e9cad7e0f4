#pragma once
// The resumable routines of behaviours (C++20 coroutines), resumed once per frame when
// their wait is over. A routine belongs to its behaviour: it stops when the behaviour's
// object is switched off or destroyed, and lapses with its scene.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene.h"
#include "platform/timing.h"

namespace sr {

class World;
struct Clock;

class RoutineRunner {
public:
    // Whether an asynchronous load operation has completed.
    using LoadDone = std::function<bool(std::uint32_t operation)>;

    RoutineRunner(World& world, const Clock& clock, LoadDone load_done);
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the first step at once; keeps the routine when it waits.
    void start(Behaviour& behaviour, Routine routine);
    // Resumes every routine whose wait is over (those started during the pass wait for the next).
    void resume_due();
    void stop_object(ObjectId object);
    void stop_behaviour(const Behaviour& behaviour);
    // Drops routines whose behaviour is gone.
    void lapse();
    std::size_t running() const;

private:
    struct Entry {
        Routine::Handle handle;
        Ref<Behaviour> owner;
        bool resuming = false;
        bool stop = false;  // asked to stop while resuming: destroyed when the step returns
    };
    void step(Entry& entry);
    bool wait_over(const RoutineWait& wait) const;
    void end(Entry& entry);
    void compact();

    World& world_;
    const Clock& clock_;
    LoadDone load_done_;
    std::vector<std::unique_ptr<Entry>> entries_;
    int depth_ = 0;
};

}  // namespace sr
