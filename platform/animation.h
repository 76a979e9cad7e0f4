#pragma once
// Animation players (named clips played by name) and animators (boolean parameters).
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace sr {

class Animation : public Component {
public:
    // Plays the named clip from its start; traced as "clip". A clip the player does not
    // hold is an engine error naming the object and the clip.
    void play(std::string_view clip);
    bool has_clip(std::string_view clip) const;

protected:
    std::vector<std::string> clip_names_;
};

class Animator : public Component {
public:
    // Traced as "param". A parameter the animator does not declare is an engine error.
    void set_bool(std::string_view parameter, bool value);
    bool get_bool(std::string_view parameter) const;
    bool has_parameter(std::string_view parameter) const;
    void set_speed(float speed);  // traced as "anim_speed"
    float speed() const { return speed_; }
    void set_enabled(bool enabled);  // traced as "animator_enabled"
    bool enabled() const { return enabled_; }

protected:
    struct Parameter {
        std::string name;
        bool value = false;
    };
    std::vector<Parameter> parameters_;
    float speed_ = 1.0f;
    bool enabled_ = true;
};

}  // namespace sr
