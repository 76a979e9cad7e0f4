// The platform's UI, audio, animation and mesh components, and the engine's additions.
#include "engine/components.h"

#include <cmath>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/trace.h"
#include "engine/world.h"

namespace sr {

namespace {
// Goes through the current engine, so the traced setters below need one to exist when they are
// called.
Trace& trace() { return Engine::current().trace(); }
void trace_color(const Component& c, Color color) {
    // The path and values are put together only when the event tests true, which saves building
    // the path otherwise.
    if (auto ev = trace().event(TraceEvent::Color))
        ev.str("path", c.object().path())
            .number("r", color.r)
            .number("g", color.g)
            .number("b", color.b)
            .number("a", color.a);
}
}  // namespace

// ---- UI ----

void Image::set_fill_amount(float fill) {
    // Clamps before comparing, so setting 1.3 on an image that is already full changes nothing and
    // traces nothing.
    float clamped = fill < 0.0f ? 0.0f : (fill > 1.0f ? 1.0f : fill);
    if (clamped == fill_) return;
    fill_ = clamped;
    if (auto ev = trace().event(TraceEvent::Fill)) ev.str("path", object().path()).number("value", fill_);
}

// Unlike the fill amount and the text, a colour is traced even when it equals the old one.
void Image::set_color(Color color) {
    color_ = color;
    trace_color(*this, color);
}

void Text::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    if (auto ev = trace().event(TraceEvent::Text)) ev.str("path", object().path()).str("value", text_);
}

void Text::set_color(Color color) {
    color_ = color;
    trace_color(*this, color);
}

// ---- Audio ----

void AudioSource::play_one_shot(AudioClip clip) {
    Engine& e = Engine::current();
    // The one-shot list lives in the engine's subclass, not in the platform class the logic sees,
    // hence the cast.
    auto* impl = dynamic_cast<AudioSourceImpl*>(this);
    // Traced only when it plays: a disabled, inactive or clipless source stays silent.
    if (!impl || !enabled_ || !clip.valid() || !object().active_in_hierarchy()) return;
    // Stamped with real time, which runs on while game time stands still, so a sound's age keeps
    // growing during a pause.
    impl->one_shots.push_back({clip, e.clock().real_ns});
    if (auto ev = e.trace().event(TraceEvent::OneShot))
        ev.str("path", object().path()).str("clip", e.assets().sound_name(clip));
}

void AudioSource::set_enabled(bool enabled) {
    enabled_ = enabled;
    trace().event(TraceEvent::SourceEnabled).str("path", object().path()).boolean("value", enabled);
    // Disabling forgets the one-shots and stops the source's own clip. Enabling again restarts
    // only a play-on-awake source with a valid clip; dropped one-shots do not come back.
    if (auto* impl = dynamic_cast<AudioSourceImpl*>(this)) {
        if (!enabled) {
            impl->one_shots.clear();
            impl->playing = false;
        } else if (impl->play_on_awake && impl->clip.valid()) {
            impl->playing = true;
        }
    }
}

// ---- Animation ----

bool Animation::has_clip(std::string_view clip) const {
    for (const auto& n : clip_names_)
        if (n == clip) return true;
    return false;
}

void Animation::play(std::string_view clip) {
    // Checked first, so an unknown clip throws before anything is traced or the running clip is
    // disturbed.
    if (!has_clip(clip))
        throw EngineError("play: the animation player on '" + object().path() + "' holds no clip '" +
                          std::string(clip) + "'");
    Engine& e = Engine::current();
    e.trace().event(TraceEvent::Clip).str("path", object().path()).str("clip", clip);
    if (auto* player = dynamic_cast<AnimationImpl*>(this)) {
        for (std::size_t i = 0; i < clip_names_.size(); ++i) {
            if (clip_names_[i] != clip) continue;
            // Position i means the same clip in the name and id lists. Playing the clip that is
            // already running starts it over, because start_ns is set anew.
            player->current = player->clip_ids()[i];
            const ClipAsset& asset = e.assets().clip(player->current);
            // The clip decides which clock it runs on, so its elapsed time must be taken from that
            // same clock; mixing the two goes wrong after the first pause.
            player->start_ns = asset.real_time ? e.clock().real_ns : e.clock().game_ns;
            player->finished = false;
            break;
        }
    }
}

// Both lists must grow together, because play uses an index from one in the other.
void AnimationImpl::add_clip(const std::string& name, int clip_id) {
    clip_names_.push_back(name);
    clip_ids_.push_back(clip_id);
}

namespace {
// Marked noreturn so that get_bool can end with this call and no return value.
[[noreturn]] void unknown_parameter(const Component& c, std::string_view parameter) {
    throw EngineError("the animator on '" + c.object().path() + "' declares no parameter '" + std::string(parameter) +
                      "'");
}
}  // namespace

bool Animator::has_parameter(std::string_view parameter) const {
    for (const auto& p : parameters_)
        if (p.name == parameter) return true;
    return false;
}

void Animator::set_bool(std::string_view parameter, bool value) {
    for (auto& p : parameters_) {
        if (p.name != parameter) continue;
        p.value = value;
        if (auto ev = trace().event(TraceEvent::Param))
            ev.str("path", object().path()).str("name", parameter).boolean("value", value);
        return;
    }
    unknown_parameter(*this, parameter);
}

bool Animator::get_bool(std::string_view parameter) const {
    for (const auto& p : parameters_)
        if (p.name == parameter) return p.value;
    unknown_parameter(*this, parameter);
}

void Animator::set_speed(float speed) {
    speed_ = speed;
    trace().event(TraceEvent::AnimSpeed).str("path", object().path()).number("value", speed);
}

void Animator::set_enabled(bool enabled) {
    enabled_ = enabled;
    trace().event(TraceEvent::AnimatorEnabled).str("path", object().path()).boolean("value", enabled);
}

// Adding a name again overwrites its value, which keeps names unique, and nothing is traced,
// unlike set_bool.
void AnimatorImpl::add_parameter(const std::string& name, bool value) {
    for (auto& p : parameters_)
        if (p.name == name) {
            p.value = value;
            return;
        }
    parameters_.push_back({name, value});
}

void AnimatorImpl::advance_walk(float game_seconds) {
    // has_parameter guards get_bool, which throws for an undeclared name; an animator without
    // "ToWalk" simply stands still.
    if (!has_walk || !enabled_ || !has_parameter("ToWalk") || !get_bool("ToWalk")) return;
    GameObject& o = object();
    Vec3 p = o.local_position();
    Quat r = o.local_rotation();
    // The distance this step may cover, in metres: 1.5 m/s at speed 1 for 0.02 s is 0.03 m.
    float budget = walk.speed * speed_ * game_seconds;
    bool moved = false;
    // Distance left over at a point carries into the next leg. With 3 m to spend and points 1 m
    // and then 4 m away, the walker reaches the first and goes 2 m towards the second. After the
    // last point it stays there, as next is never reset here.
    while (budget > 0.0f && walk.next < walk.points.size()) {
        float dx = walk.points[walk.next].first - p.x, dz = walk.points[walk.next].second - p.z;
        float dist = std::sqrt(dx * dx + dz * dz);
        // At zero distance there is no direction, and computing one would turn the walker to yaw
        // 0, so the old rotation stays. Giving atan2 x before z makes yaw 0 point along +z and a
        // quarter turn along +x.
        if (dist > 0.0f) {
            // Walkers face where they are going.
            r = Quat::from_yaw(
                static_cast<float>(rad_to_deg_stepwise(std::atan2(static_cast<double>(dx), static_cast<double>(dz)))));
        }
        // Lands exactly on the point, so rounding does not build up along the path. Zero distance
        // also ends here, which keeps the division below from dividing by zero.
        if (dist <= budget) {
            p.x = walk.points[walk.next].first;
            p.z = walk.points[walk.next].second;
            budget -= dist;
            ++walk.next;
        } else {
            p.x += dx / dist * budget;
            p.z += dz / dist * budget;
            budget = 0.0f;
        }
        moved = true;
    }
    // With no game time spent or no points left, the pose is not written and nobody is notified.
    if (!moved) return;
    World& w = Engine::current().world();
    // Height is kept, as the path has only x and z. The pose is written once for the whole step,
    // and before the notification, so that whoever reacts sees the new position.
    w.set_local_pose(o, p, r);
    w.notify_moved(o);
}

// ---- Rendering ----

void MeshFilter::set_mesh(Mesh mesh) {
    mesh_ = mesh;
    Engine& e = Engine::current();
    // An invalid mesh is traced with an empty name rather than throwing. The scene's own setting
    // goes through MeshFilterImpl::init and leaves no trace.
    e.trace().event(TraceEvent::Mesh).str("path", object().path()).str("mesh", e.assets().mesh_name(mesh));
}

}  // namespace sr
