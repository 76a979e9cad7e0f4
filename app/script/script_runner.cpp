#include "app/script/script_runner.h"

#include <cmath>
#include <filesystem>
#include <ostream>

#include "engine/assets.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/host/desktop_host.h"
#include "engine/input.h"
#include "engine/physics/colliders.h"
#include "engine/scene_file/content_library.h"
#include "engine/trace.h"
#include "engine/vehicle/vehicle_drive.h"
#include "engine/world.h"
#include "platform/physics.h"
#include "platform/reflection.h"
#include "platform/store.h"

namespace sr {
namespace {

ScreenshotHook& hook_slot() {
    static ScreenshotHook hook;
    return hook;
}

// Fill amounts within this of each other count as equal.
constexpr double fill_tolerance = 1e-6;

bool compare(double seen, CompareOp op, double wanted, double tolerance) {
    bool equal = std::fabs(seen - wanted) <= tolerance;
    switch (op) {
        case CompareOp::Eq: return equal;
        case CompareOp::Ne: return !equal;
        case CompareOp::Lt: return !equal && seen < wanted;
        case CompareOp::Le: return equal || seen < wanted;
        case CompareOp::Gt: return !equal && seen > wanted;
        case CompareOp::Ge: return equal || seen > wanted;
    }
    return false;
}

std::string number_text(double v) {
    std::string s;
    Trace::append_double(s, v);
    return s;
}

std::string quoted_text(const std::string& s) {
    std::string out;
    Trace::append_json_string(out, s);
    return out;
}

Behaviour* behaviour_of(const GameObject& object, const std::string& class_name) {
    for (const auto& c : object.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->class_name() == class_name) return b;
    return nullptr;
}

// A small writer for the dump line, with the trace's number formatting.
class JsonLine {
public:
    JsonLine& key(std::string_view k) {
        if (need_comma_) line_ += ',';
        Trace::append_json_string(line_, k);
        line_ += ':';
        need_comma_ = false;
        return *this;
    }
    JsonLine& value(std::string_view s) { Trace::append_json_string(line_, s); return done(); }
    JsonLine& value(const char* s) { return value(std::string_view(s)); }
    JsonLine& value(bool b) { line_ += b ? "true" : "false"; return done(); }
    JsonLine& value(int i) { line_ += std::to_string(i); return done(); }
    JsonLine& value(float f) { Trace::append_float(line_, f); return done(); }
    JsonLine& value(std::initializer_list<float> fs) {
        line_ += '[';
        bool first = true;
        for (float f : fs) {
            if (!first) line_ += ',';
            first = false;
            Trace::append_float(line_, f);
        }
        line_ += ']';
        return done();
    }
    JsonLine& open(char bracket) {
        if (need_comma_) line_ += ',';
        line_ += bracket;
        need_comma_ = false;
        return *this;
    }
    JsonLine& close(char bracket) { line_ += bracket; return done(); }
    const std::string& text() const { return line_; }

private:
    JsonLine& done() { need_comma_ = true; return *this; }
    std::string line_;
    bool need_comma_ = false;
};

std::string path_or_null(const Ref<GameObject>& object) { return object ? object->path() : std::string(); }

void dump_component(JsonLine& j, const Component& c, const Assets& assets) {
    j.open('{');
    auto type = [&](const char* t) { j.key("type").value(t); };
    if (auto* b = dynamic_cast<const Behaviour*>(&c)) {
        type("Behaviour");
        j.key("class").value(b->class_name()).key("enabled").value(b->enabled());
    } else if (auto* image = dynamic_cast<const Image*>(&c)) {
        Color col = image->color();
        type("Image");
        j.key("fill").value(image->fill_amount()).key("color").value({col.r, col.g, col.b, col.a});
    } else if (auto* text = dynamic_cast<const Text*>(&c)) {
        Color col = text->color();
        type("Text");
        j.key("text").value(text->text()).key("color").value({col.r, col.g, col.b, col.a});
    } else if (auto* body = dynamic_cast<const RigidBody*>(&c)) {
        type("RigidBody");
        j.key("kinematic").value(body->is_kinematic());
    } else if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        type("BoxCollider");
        j.key("trigger").value(box->is_trigger());
    } else if (auto* circle = dynamic_cast<const CircleCollider*>(&c)) {
        type("CircleCollider");
        j.key("trigger").value(circle->is_trigger());
    } else if (auto* source = dynamic_cast<const AudioSource*>(&c)) {
        type("AudioSource");
        j.key("enabled").value(source->enabled());
    } else if (auto* player = dynamic_cast<const AnimationImpl*>(&c)) {
        type("Animation");
        j.key("clip").value(player->current >= 0 ? assets.clip_name(player->current) : std::string());
    } else if (auto* animator = dynamic_cast<const Animator*>(&c)) {
        type("Animator");
        j.key("speed").value(animator->speed()).key("enabled").value(animator->enabled());
        if (animator->has_parameter("ToWalk")) j.key("ToWalk").value(animator->get_bool("ToWalk"));
    } else if (auto* camera = dynamic_cast<const CameraImpl*>(&c)) {
        type("Camera");
        j.key("main").value(camera->main).key("internal").value(camera->internal);
    } else if (auto* chase = dynamic_cast<const ChaseCamera*>(&c)) {
        type("ChaseCamera");
        j.key("target").value(path_or_null(chase->target()));
    } else if (auto* map = dynamic_cast<const Minimap*>(&c)) {
        type("Minimap");
        j.key("target").value(path_or_null(map->target()));
    } else if (auto* controls = dynamic_cast<const OnScreenControls*>(&c)) {
        type("OnScreenControls");
        j.key("scheme").value(controls->scheme());
    } else if (auto* mesh = dynamic_cast<const MeshFilter*>(&c)) {
        type("MeshFilter");
        j.key("mesh").value(assets.mesh_name(mesh->mesh()));
    } else if (dynamic_cast<const Button*>(&c)) {
        type("Button");
    } else if (dynamic_cast<const Renderer*>(&c)) {
        type("Renderer");
    } else if (auto* drive = dynamic_cast<const VehicleDrive*>(&c)) {
        type("VehicleDrive");
        j.key("speed").value(drive->speed());
    } else {
        type("other");
    }
    j.close('}');
}

}  // namespace

void set_screenshot_hook(ScreenshotHook hook) { hook_slot() = std::move(hook); }
const ScreenshotHook& screenshot_hook() { return hook_slot(); }

ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out, std::ostream& err, ContentLibrary* content)
    : engine_(engine), out_(out), err_(err), content_(content) {}

void ScriptRunner::set_outputs(std::filesystem::path folder, GuardedFiles guarded) {
    output_dir_ = std::move(folder);
    guarded_ = std::move(guarded);
}

int ScriptRunner::run(const Script& script) {
    // Scenes are checked before the first command, so a faulty one stops the run before anything ran.
    for (const auto& c : script.commands) {
        if (c.kind != Command::Kind::Open) continue;
        const std::string& name = c.args[0];
        if (!engine_.has_scene(name)) {
            err_ << script.file << ":" << c.line << ": no scene named \"" << name << "\"\n";
            return 2;
        }
        std::vector<SceneFault> faults;
        if (content_ && !content_->check(name, faults)) {
            err_ << script.file << ":" << c.line << ": the scene \"" << name << "\" does not pass the check:\n"
                 << describe_faults(faults) << "\n";
            return 1;
        }
    }
    for (const auto& c : script.commands) {
        bool ok = false;
        try {
            ok = execute(script, c);
        } catch (const SceneError& e) {
            ok = fail(script, c, std::string("a scene failed the check:\n") + e.what());
        } catch (const std::exception& e) {
            ok = fail(script, c, e.what());
        }
        if (!ok) return 1;
    }
    return 0;
}

bool ScriptRunner::fail(const Script& script, const Command& command, const std::string& why) {
    err_ << script.file << ":" << command.line << ": " << command.source << ": " << why << "\n";
    return false;
}

bool ScriptRunner::execute(const Script& script, const Command& c) {
    using K = Command::Kind;
    const auto& a = c.args;
    auto object = [&](const std::string& path) -> GameObject* {
        Ref<GameObject> ref = engine_.find(path);
        return ref.get();
    };
    switch (c.kind) {
        case K::Store:
            store_set_int(a[0], static_cast<std::int32_t>(c.count));
            return true;
        case K::Open:
            engine_.open_scene(a[0]);
            return true;
        case K::Frames:
            engine_.run_frames(static_cast<int>(c.count));
            return true;
        case K::Seconds: {
            std::int64_t end = detail::real_time_ns() + seconds_to_ns(static_cast<float>(c.number));
            while (detail::real_time_ns() < end && !engine_.quit_requested()) engine_.run_frame();
            return true;
        }
        case K::Click: {
            GameObject* o = object(a[0]);
            if (!o) return fail(script, c, "no object at \"" + a[0] + "\"");
            if (!o->find_component<Button>()) return fail(script, c, "\"" + a[0] + "\" has no Button");
            if (!o->active_in_hierarchy()) return fail(script, c, "the button \"" + a[0] + "\" is inactive");
            engine_.click(o->ref());
            return true;
        }
        case K::Call: {
            GameObject* o = object(a[0]);
            if (!o) return fail(script, c, "no object at \"" + a[0] + "\"");
            if (!behaviour_of(*o, a[1])) return fail(script, c, "\"" + a[0] + "\" has no " + a[1] + " behaviour");
            // The logic's own failure is traced and the script goes on, as for a button's handler;
            // a call the engine refuses (no such method) fails the script.
            try {
                engine_.call_method(o->ref(), a[1], a[2], a.size() > 3 ? a[3] : std::string());
            } catch (const LogicError& e) {
                engine_.world().report_error(e.what());
            }
            return true;
        }
        case K::PlaceAt:
        case K::PlacePoint: {
            GameObject* o = object(a[0]);
            if (!o) return fail(script, c, "no object at \"" + a[0] + "\"");
            Vec3 p = o->position();
            if (c.kind == K::PlaceAt) {
                GameObject* target = object(a[1]);
                if (!target) return fail(script, c, "no object at \"" + a[1] + "\"");
                p.x = target->position().x;
                p.z = target->position().z;
            } else {
                p.x = static_cast<float>(c.number);
                p.z = static_cast<float>(c.number2);
            }
            o->set_position(p);
            if (c.yaw) o->set_rotation(Quat::from_yaw(static_cast<float>(*c.yaw)));
            return true;
        }
        case K::Key:
            engine_.input().set_key(a[0], c.down);
            return true;
        case K::Tilt:
            engine_.input().set_tilt(static_cast<float>(c.number));
            return true;
        case K::Wheel:
            engine_.input().set_wheel(static_cast<float>(c.number));
            return true;
        case K::Message:
            engine_.post_host_message(a[0], a[1], a[2]);
            return true;
        case K::Ads:
            engine_.host().set_policy(a[0] == "watch" ? AdPolicy::Watch : a[0] == "skip" ? AdPolicy::Skip : AdPolicy::None);
            return true;
        case K::Until: {
            bool held = engine_.run_until([&] { return observe(c.condition).holds; }, static_cast<float>(c.number));
            if (held) return true;
            return fail(script, c, "did not hold within " + number_text(c.number) + " s; last saw " +
                                       observe(c.condition).seen);
        }
        case K::Expect: {
            Observation seen = observe(c.condition);
            if (seen.holds) return true;
            return fail(script, c, "saw " + seen.seen);
        }
        case K::Dump:
            out_ << dump(a[0]) << "\n";
            out_.flush();
            return true;
        case K::Screenshot:
            if (!screenshot_hook()) {
                err_ << script.file << ":" << c.line << ": screenshot: not available in this build\n";
                return true;
            }
            {
                namespace fs = std::filesystem;
                fs::path file = output_dir_ / a[0];
                // The name was checked when the script was read; a link inside the folder must not lead out of it.
                std::error_code ec;
                fs::path folder = fs::weakly_canonical(output_dir_, ec);
                fs::path real = fs::weakly_canonical(file, ec);
                auto rel = real.lexically_relative(folder);
                if (ec || rel.empty() || *rel.begin() == "..")
                    return fail(script, c, "\"" + a[0] + "\" leads out of the output folder " + output_dir_.string());
                guarded_.check(file);
                screenshot_hook()(engine_, file.string());
            }
            return true;
    }
    return true;
}

ScriptRunner::Observation ScriptRunner::observe(const Condition& c) const {
    using K = Condition::Kind;
    Observation o;
    GameObject* object = nullptr;
    bool needs_object = c.kind != K::Scene && c.kind != K::Store && c.kind != K::TimeScale;
    if (needs_object) {
        object = engine_.find(c.path).get();
        if (!object) {
            o.holds = c.kind == K::Missing;
            o.seen = "no object at \"" + c.path + "\"";
            return o;
        }
    }
    auto state_word = [](bool active) { return active ? std::string(" active") : std::string(" inactive"); };
    switch (c.kind) {
        case K::Active:
        case K::Inactive:
        case K::Missing: {
            bool active = object->active_in_hierarchy();
            o.holds = c.kind == K::Active ? active : c.kind == K::Inactive ? !active : false;
            o.seen = "\"" + c.path + "\"" + state_word(active);
            break;
        }
        case K::Scene: {
            std::string name = engine_.active_scene_name();
            o.holds = name == c.path;
            o.seen = "scene \"" + name + "\"";
            break;
        }
        case K::Store: {
            std::int32_t v = store_get_int(c.path);
            o.holds = compare(v, c.op, c.number, 0);
            o.seen = c.path + " = " + std::to_string(v);
            break;
        }
        case K::Fill: {
            const Image* image = object->find_component<Image>();
            if (!image) {
                o.seen = "\"" + c.path + "\" has no Image";
                break;
            }
            o.holds = compare(image->fill_amount(), c.op, c.number, fill_tolerance);
            o.seen = "fill " + number_text(image->fill_amount());
            break;
        }
        case K::Text: {
            const Text* text = object->find_component<Text>();
            if (!text) {
                o.seen = "\"" + c.path + "\" has no Text";
                break;
            }
            o.holds = (text->text() == c.name) == (c.op == CompareOp::Eq);
            o.seen = "text " + quoted_text(text->text());
            break;
        }
        case K::TimeScale:
            o.holds = compare(time_scale(), c.op, c.number, 0);
            o.seen = "time scale " + number_text(time_scale());
            break;
        case K::Kinematic:
        case K::Free: {
            const RigidBody* body = object->find_component<RigidBody>();
            if (!body) {
                o.seen = "\"" + c.path + "\" has no RigidBody";
                break;
            }
            o.holds = body->is_kinematic() == (c.kind == K::Kinematic);
            o.seen = body->is_kinematic() ? "held (kinematic)" : "free";
            break;
        }
        case K::Param: {
            const Animator* animator = object->find_component<Animator>();
            if (!animator || !animator->has_parameter(c.name)) {
                o.seen = "\"" + c.path + "\" has no Animator with the parameter \"" + c.name + "\"";
                break;
            }
            bool v = animator->get_bool(c.name);
            o.holds = v == c.flag;
            o.seen = c.name + " = " + (v ? "true" : "false");
            break;
        }
        case K::Enabled: {
            const Behaviour* b = behaviour_of(*object, c.name);
            if (!b) {
                o.seen = "\"" + c.path + "\" has no " + c.name + " behaviour";
                break;
            }
            o.holds = b->enabled();
            o.seen = c.name + (b->enabled() ? " enabled" : " disabled");
            break;
        }
    }
    return o;
}

std::string ScriptRunner::dump(const std::string& path) const {
    JsonLine j;
    j.open('{').key("dump").value(path);
    GameObject* o = engine_.find(path).get();
    if (!o) {
        j.key("missing").value(true).close('}');
        return j.text();
    }
    Vec3 p = o->position();
    j.key("active").value(o->active_in_hierarchy())
        .key("active_self").value(o->active_self())
        .key("tag").value(o->tag())
        .key("position").value({p.x, p.y, p.z})
        .key("yaw").value(o->rotation().yaw())
        .key("children").value(o->child_count())
        .key("components").open('[');
    for (const auto& c : o->components()) dump_component(j, *c, engine_.assets());
    j.close(']').close('}');
    return j.text();
}

}  // namespace sr
