#include "engine/scheduler.h"

#include "engine/errors.h"
#include "engine/world.h"

namespace sr {

namespace {
const MethodInfo& method_of(const Behaviour& b, std::string_view method, const char* what) {
    const ClassInfo& info = class_info_of(b);
    const MethodInfo* m = info.find_method(method);
    if (!m)
        throw EngineError(std::string(what) + ": class " + info.name + " on '" + b.object().path() +
                          "' lists no method '" + std::string(method) + "'");
    return *m;
}
}  // namespace

void Scheduler::schedule(Behaviour& behaviour, std::string_view method, std::int64_t due_ns, std::int64_t interval_ns) {
    const MethodInfo& m = method_of(behaviour, method, interval_ns < 0 ? "invoke" : "invoke_repeating");
    Key key{due_ns, next_seq_++};
    Call call{.target = ref_to(behaviour), .method = &m, .interval_ns = interval_ns};
    if (spare_.empty()) {
        calls_.emplace(key, call);
        return;
    }
    spare_.key() = key;
    spare_.mapped() = call;
    calls_.insert(std::move(spare_));
}

void Scheduler::cancel(Behaviour& behaviour, std::string_view method) {
    Ref<Behaviour> self = ref_to(behaviour);
    for (auto it = calls_.begin(); it != calls_.end();) {
        if (it->second.target == self && it->second.method->name == method)
            it = calls_.erase(it);
        else
            ++it;
    }
}

void Scheduler::run_due(World& world, std::int64_t now_ns) {
    // Calls scheduled from inside this pass wait for the next one, even with delay 0.
    const std::uint64_t pass_seq = next_seq_;
    while (!calls_.empty()) {
        auto it = calls_.begin();
        // New calls are due no earlier than now and sort after every older call due now.
        if (it->first.first > now_ns || it->first.second >= pass_seq) break;
        auto node = calls_.extract(it);
        Call call = node.mapped();
        std::int64_t due = node.key().first;
        Behaviour* b = call.target.get();
        if (b && call.interval_ns >= 0) {
            // A repeating call goes back in under its next time, in its own node.
            node.key() = Key{due + call.interval_ns, next_seq_++};
            calls_.insert(std::move(node));
        } else {
            spare_ = std::move(node);
        }
        if (!b) continue;  // its behaviour was destroyed
        world.run_safely([&] { call.method->call(*b, std::string()); },
                         World::CallSite::call(b, call.method->name, "delayed call"));
    }
}

void Scheduler::lapse() {
    for (auto it = calls_.begin(); it != calls_.end();) {
        if (!it->second.target)
            it = calls_.erase(it);
        else
            ++it;
    }
}

}  // namespace sr
