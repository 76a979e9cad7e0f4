#pragma once
// The bridge to the host application (the Android activity, simulated on the desktop).
//
// The host is reached by opening a class by name, reading a static field of it and calling
// methods of the object found there by name with string arguments. Messages from the host are
// addressed to a scene object by name and a method name with one string argument; the engine
// delivers them on the main thread at the start of the next frame, only to methods the target
// class lists (reflection.h). Calls are traced as "host_call", messages as "host_message".
#include <string>
#include <string_view>
#include <vector>

namespace sr {

// The class of our engine's application layer that holds the host activity, and its field.
inline constexpr std::string_view host_player_class = "com.schoolrun.engine.GamePlayer";
inline constexpr std::string_view host_activity_field = "currentActivity";

class HostObject {
public:
    HostObject() = default;
    explicit HostObject(int id) : id_(id) {}
    bool valid() const { return id_ > 0; }
    // Calls a public method of the host object; returns at once, no answer.
    void call(std::string_view method, const std::vector<std::string>& args = {}) const;

private:
    int id_ = 0;
};

class HostClass {
public:
    // An unknown class name is an engine error.
    static HostClass open(std::string_view class_name);
    // An unknown field is an engine error.
    HostObject static_object(std::string_view field) const;

private:
    explicit HostClass(int id) : id_(id) {}
    int id_ = 0;
};

}  // namespace sr
