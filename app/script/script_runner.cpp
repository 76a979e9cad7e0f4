/*
 * Checks the scenes a script opens, then runs its commands in order, and turns engine objects into
 * one-line JSON dumps. ScriptRunner::run wraps each command in a ScriptStep and hands it to the
 * command's table row, which reaches the engine, the streams and the output settings through that
 * step. Failures, whether returned or thrown as standard exceptions, end up as text on the error
 * stream and a non-zero result. The dump walks an object's components through a small JSON writer
 * that tracks where commas belong. The screenshot hook is one process-wide slot, outside any
 * runner.
 */
#include "app/script/script_runner.h"

#include <filesystem>
#include <ostream>

#include "app/script/script_commands.h"
#include "engine/assets.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/physics/colliders.h"
#include "engine/scene_file/content_library.h"
#include "engine/trace.h"
#include "engine/vehicle/vehicle_drive.h"
#include "platform/physics.h"
#include "platform/reflection.h"

namespace sr {
namespace {

// The local static is built on first call, so the hook can be installed even while other globals
// are still being initialised.
ScreenshotHook& hook_slot() {
    static ScreenshotHook hook;
    return hook;
}

// A small writer for the dump line, with the trace's number formatting.
class JsonLine {
public:
    // Writes the comma owed by the previous member, then clears the flag so that the value or
    // bracket after the colon gets none.
    JsonLine& key(std::string_view k) {
        if (need_comma_) line_ += ',';
        Trace::append_json_string(line_, k);
        line_ += ':';
        need_comma_ = false;
        return *this;
    }
    // The value overloads write no comma before themselves, so each call must follow a key(); two
    // in a row would run together.
    JsonLine& value(std::string_view s) {
        Trace::append_json_string(line_, s);
        return done();
    }
    // Without this overload a string literal would pick value(bool), since pointer to bool is a
    // standard conversion and ranks above the one to string_view, and would print as true.
    JsonLine& value(const char* s) { return value(std::string_view(s)); }
    JsonLine& value(bool b) {
        line_ += b ? "true" : "false";
        return done();
    }
    JsonLine& value(int i) {
        line_ += std::to_string(i);
        return done();
    }
    JsonLine& value(float f) {
        Trace::append_float(line_, f);
        return done();
    }
    // Separates its numbers with its own flag because need_comma_ describes the enclosing level:
    // {1, 2} is written as [1,2].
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
    // Takes a comma only after a finished sibling: the second component's brace gets one, while a
    // bracket right after a key or another bracket does not.
    JsonLine& open(char bracket) {
        if (need_comma_) line_ += ',';
        line_ += bracket;
        need_comma_ = false;
        return *this;
    }
    // The bracket is not matched against the one opened; pairing them is up to the caller. The
    // closed container then counts as a finished value.
    JsonLine& close(char bracket) {
        line_ += bracket;
        return done();
    }
    // Refers to the writer's own buffer; dump returns by value and so copies it before its writer
    // goes away.
    const std::string& text() const { return line_; }

private:
    JsonLine& done() {
        need_comma_ = true;
        return *this;
    }
    std::string line_;
    // True when the last thing written was a complete value, so a sibling after it needs a comma.
    bool need_comma_ = false;
};

// An empty reference gives an empty string, so the dump shows "" and not a JSON null.
std::string path_or_null(const Ref<GameObject>& object) { return object ? object->path() : std::string(); }

// Appends exactly one object per component, with "type" first. The first cast that succeeds
// decides, so a class derived from another one tested here must come before its base. A component
// that matches nothing is still listed, as "other".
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
        // A negative index means no current clip and must not reach the name lookup; it is shown
        // as an empty string.
        j.key("clip").value(player->current >= 0 ? assets.clip_name(player->current) : std::string());
    } else if (auto* animator = dynamic_cast<const Animator*>(&c)) {
        type("Animator");
        j.key("speed").value(animator->speed()).key("enabled").value(animator->enabled());
        // The key is left out altogether when the animator lacks this parameter, which differs
        // from a false value.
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

// With several behaviours of the same class, the first in component order is returned. The pointer
// is borrowed from the object's component list.
Behaviour* behaviour_named(const GameObject& object, const std::string& class_name) {
    for (const auto& c : object.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->class_name() == class_name) return b;
    return nullptr;
}

// Replaces whatever was installed before; passing an empty hook removes it.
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
        const auto* open = std::get_if<OpenArgs>(&c.args);
        if (!open) continue;
        const std::string& name = open->scene;
        if (!engine_.has_scene(name)) {
            err_ << script.file << ":" << c.line << ": no scene named \"" << name << "\"\n";
            return 2;
        }
        std::vector<SceneFault> faults;
        // Without a content library only the scene's existence is checked here, and a faulty scene
        // can show up only when its command runs.
        if (content_ && !content_->check(name, faults)) {
            err_ << script.file << ":" << c.line << ": the scene \"" << name << "\" does not pass the check:\n"
                 << describe_faults(faults) << "\n";
            return 1;
        }
    }
    for (const auto& c : script.commands) {
        // The step holds references to the runner, script and command, so it must not be kept
        // beyond this iteration.
        ScriptStep step(*this, script, c);
        bool ok = false;
        try {
            ok = c.entry->run(step, c.args);
        } catch (const SceneError& e) {
            ok = step.fail(std::string("a scene failed the check:\n") + e.what());
        } catch (const std::exception& e) {
            ok = step.fail(e.what());
        }
        // The first failed command ends the run; the ones after it are not executed.
        if (!ok) return 1;
    }
    return 0;
}

// Returning false lets a row write "return step.fail(why)". The call itself stops nothing; run
// ends because it sees that false.
bool ScriptStep::fail(const std::string& why) const {
    runner_.err_ << script_.file << ":" << command_.line << ": " << command_.source << ": " << why << "\n";
    return false;
}

void ScriptStep::remark(const std::string& text) const {
    runner_.err_ << script_.file << ":" << command_.line << ": " << text << "\n";
}

// Looks once and does not wait; repeating until a condition holds is left to the caller.
Observation ScriptRunner::observe(const Condition& condition) const {
    return condition.entry->observe(engine_, condition.args);
}

// An unknown path is not an error: "X" gives {"dump":"X","missing":true}, so a script can dump an
// object that may be absent.
std::string ScriptRunner::dump(const std::string& path) const {
    JsonLine j;
    j.open('{').key("dump").value(path);
    GameObject* o = engine_.find(path).get();
    if (!o) {
        j.key("missing").value(true).close('}');
        return j.text();
    }
    Vec3 p = o->position();
    j.key("active")
        .value(o->active_in_hierarchy())
        .key("active_self")
        .value(o->active_self())
        .key("tag")
        .value(o->tag())
        .key("position")
        .value({p.x, p.y, p.z})
        .key("yaw")
        .value(o->rotation().yaw())
        .key("children")
        .value(o->child_count())
        .key("components")
        .open('[');
    for (const auto& c : o->components()) dump_component(j, *c, engine_.assets());
    // Closes the component array before the object around it; an object with no components still
    // gets an empty array.
    j.close(']').close('}');
    return j.text();
}

}  // namespace sr
