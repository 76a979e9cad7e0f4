#pragma once
// Delayed calls of behaviours' own listed methods by name, in game time.
//
// A call names its behaviour by handle, so a destroyed behaviour's calls are skipped, and the
// ones of behaviours that went with a replaced scene lapse. Calls run earliest first, ties in
// the order they were scheduled.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/behaviour_registry.h"
#include "platform/scene.h"

namespace sr {

class World;

class Scheduler {
public:
    // interval_ns < 0: once. The method must be listed by the behaviour's class (EngineError).
    void schedule(Behaviour& behaviour, std::string_view method, std::int64_t due_ns, std::int64_t interval_ns);
    // Every pending and repeating call of that name on the behaviour.
    void cancel(Behaviour& behaviour, std::string_view method);
    // Runs the calls due at now_ns that were scheduled before this pass began.
    void run_due(World& world, std::int64_t now_ns);
    // Drops calls whose behaviour is gone.
    void lapse();
    std::size_t pending() const { return calls_.size(); }

private:
    struct Call {
        Ref<Behaviour> target;
        const MethodInfo* method = nullptr;
        std::int64_t interval_ns = -1;
    };
    using Key = std::pair<std::int64_t, std::uint64_t>;  // due time, scheduling order
    std::map<Key, Call> calls_;
    // The node of the last call that ran once, kept for the next call scheduled: delayed
    // calls come and go every second, and a steady frame allocates nothing.
    std::map<Key, Call>::node_type spare_;
    std::uint64_t next_seq_ = 0;
};

}  // namespace sr
