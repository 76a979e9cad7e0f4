/*
 * Runs what plays over time in a scene: animation clips, animator walks and the expiry of one-shot
 * sounds. World listener callbacks keep three lists of components in step with the scene, and
 * advance walks them: it first picks who is due, then samples each clip and applies the values to
 * objects below the player, then moves the walkers, then drops ended sounds. Clip time is computed
 * from the start time on every call rather than accumulated, so a skipped call loses no time.
 */
#include "engine/playback.h"

#include <algorithm>
#include <cmath>

#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/trace.h"
#include "engine/world.h"

namespace sr {

namespace {

// The track's value at time t: keys interpolate linearly; "active" steps.
void sample(const ClipTrack& track, float t, float out[3]) {
    // The track must have at least one key, since front and back are read unchecked;
    // advance_player skips empty tracks.
    const auto& keys = track.keys;
    if (t <= keys.front().t || keys.size() == 1) {
        std::copy(keys.front().v, keys.front().v + 3, out);
        return;
    }
    if (t >= keys.back().t) {
        std::copy(keys.back().v, keys.back().v + 3, out);
        return;
    }
    // The checks above leave t strictly between the first and last key times, so this search stops
    // inside the list, with a before t and b at or after it.
    std::size_t i = 1;
    while (keys[i].t < t) ++i;
    const auto& a = keys[i - 1];
    const auto& b = keys[i];
    // A step holds the earlier value until the next key is reached: with keys at 0 and 2 s, t =
    // 1.5 still gives the first.
    if (track.property == ClipProperty::Active) {
        std::copy((t >= b.t ? b : a).v, (t >= b.t ? b : a).v + 3, out);
        return;
    }
    // With keys of 10 at 1 s and 20 at 3 s, t = 1.5 gives f = 0.25 and a value of 12.5.
    float f = b.t > a.t ? (t - a.t) / (b.t - a.t) : 1.0f;
    for (int k = 0; k < 3; ++k) out[k] = a.v[k] + (b.v[k] - a.v[k]) * f;
}

void apply(World& world, GameObject& target, const ClipTrack& track, const float v[3]) {
    switch (track.property) {
        case ClipProperty::Position:
            world.set_local_pose(target, Vec3{v[0], v[1], v[2]}, target.local_rotation());
            world.notify_moved(target);
            break;
        case ClipProperty::Yaw:
            // The whole local rotation is replaced by one made from the yaw alone, so pitch or
            // roll the target had is lost.
            world.set_local_pose(target, target.local_position(), Quat::from_yaw(v[0]));
            world.notify_moved(target);
            break;
        case ClipProperty::Scale:
            world.set_local_scale(target, Vec3{v[0], v[0], v[0]});
            break;
        case ClipProperty::Alpha:
            // Fades every Image and Text on the target itself, keeping their colour; children are
            // not visited.
            for (const auto& c : target.components()) {
                if (auto* img = dynamic_cast<Image*>(c.get())) {
                    Color col = img->color();
                    col.a = v[0];
                    img->set_color(col);
                } else if (auto* txt = dynamic_cast<Text*>(c.get())) {
                    Color col = txt->color();
                    col.a = v[0];
                    txt->set_color(col);
                }
            }
            break;
        case ClipProperty::Fill:
            if (auto* img = target.find_component<Image>()) img->set_fill_amount(v[0]);
            break;
        case ClipProperty::Active: {
            bool on = v[0] >= 0.5f;
            // Switches only on a change, as the track is sampled again on each advance.
            if (target.active_self() != on) world.set_active_untraced(target, on);
            break;
        }
    }
}

void advance_player(Engine& engine, AnimationImpl& player) {
    if (player.current < 0 || player.finished) return;
    const ClipAsset& clip = engine.assets().clip(player.current);
    const Clock& c = engine.clock();
    std::int64_t now = clip.real_time ? c.real_ns : c.game_ns;
    double t = static_cast<double>(now - player.start_ns) / 1e9;
    if (clip.loop && clip.length > 0.0f) {
        // A loop of 2 s at t = 5 samples at 1 s. A loop of zero length takes the other branch and
        // finishes at once.
        t = std::fmod(t, static_cast<double>(clip.length));
    } else if (t >= clip.length) {
        t = clip.length;
        // The tracks below still run once at the clip's exact end, so the final pose is applied
        // before the player drops out.
        player.finished = true;
    }
    World& world = engine.world();
    GameObject& self = player.object();
    for (const auto& track : clip.tracks) {
        if (track.keys.empty()) continue;
        Ref<GameObject> target = world.find_below(self, track.path);
        if (!target) continue;
        float v[3];
        sample(track, static_cast<float>(t), v);
        // What an animation changes is the scene's own motion, not the logic's: no trace.
        Trace& trace = engine.trace();
        bool was_muted = trace.muted();
        if (track.property != ClipProperty::Active) trace.set_muted(true);
        apply(world, *target, track, v);
        // Restores the earlier state rather than unmuting, so a mute set by a caller survives.
        trace.set_muted(was_muted);
    }
}

template <class T>
void forget(std::vector<T*>& list, const GameObject& object) {
    // Matches by the owner's address, so one call removes all entries of that object and keeps the
    // others in order.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const T* c) { return &c->object() == &object; }),
               list.end());
}

}  // namespace

Playback::Playback(World& world) : world_(world) { world_.add_listener(this); }
// Uses the world again, so the world must outlive this object.
Playback::~Playback() { world_.remove_listener(this); }

std::uint8_t Playback::kind_of(const Component& component) {
    return kinds_.of(component, [](const Component& c) {
        std::uint8_t kind = 0;
        if (dynamic_cast<const AnimationImpl*>(&c)) kind |= is_player;
        if (dynamic_cast<const AnimatorImpl*>(&c)) kind |= is_animator;
        if (dynamic_cast<const AudioSourceImpl*>(&c)) kind |= is_source;
        return kind;
    });
}

void Playback::component_added(Component& component) {
    std::uint8_t kind = kind_of(component);
    // The static casts rely on the bits, which kind_of sets only after a matching dynamic cast.
    if (kind & is_player) World::insert_in_scene_order(players_, static_cast<AnimationImpl*>(&component));
    if (kind & is_animator) World::insert_in_scene_order(animators_, static_cast<AnimatorImpl*>(&component));
    if (kind & is_source) World::insert_in_scene_order(sources_, static_cast<AudioSourceImpl*>(&component));
}

void Playback::object_removed(GameObject& object) {
    for (const auto& c : object.components()) {
        // The components must still be alive here, as their kind and owner are read.
        std::uint8_t kind = kind_of(*c);
        if (kind & is_player) forget(players_, object);
        if (kind & is_animator) forget(animators_, object);
        if (kind & is_source) forget(sources_, object);
    }
}

void Playback::advance(Engine& engine) {
    // Who plays and who walks is settled before any clip runs (a clip may switch objects).
    due_players_.clear();
    due_walkers_.clear();
    for (AnimationImpl* p : players_)
        if (p->current >= 0 && !p->finished && p->object().active_in_hierarchy()) due_players_.push_back(p);
    // A walker picked here still advances in this call even if a clip then switches its object
    // off.
    for (AnimatorImpl* a : animators_)
        if (a->has_walk && a->object().active_in_hierarchy()) due_walkers_.push_back(a);
    for (AnimationImpl* player : due_players_)
        world_.run_safely([&] { advance_player(engine, *player); }, World::CallSite::engine());
    float dt = static_cast<float>(static_cast<double>(engine.clock().delta_game_ns) / 1e9);
    for (AnimatorImpl* animator : due_walkers_) animator->advance_walk(dt);
    // Finished one-shots leave the mixer's list.
    const std::int64_t now = engine.clock().real_ns;
    // Sources on inactive objects are included, and age is measured in real time: a 0.5 s sound
    // started at 1 s goes once now is past 1.5 s.
    for (AudioSourceImpl* source : sources_) {
        if (source->one_shots.empty()) continue;
        auto& shots = source->one_shots;
        shots.erase(std::remove_if(shots.begin(), shots.end(),
                                   [&](const AudioSourceImpl::OneShot& s) {
                                       return s.start_real_ns + seconds_to_ns(engine.assets().sound(s.clip).length()) <
                                              now;
                                   }),
                    shots.end());
    }
}

}  // namespace sr
