#include "app/script/script_commands.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <ostream>
#include <utility>

#include "app/run_files.h"
#include "app/script/script_runner.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/host/desktop_host.h"
#include "engine/input.h"
#include "engine/trace.h"
#include "engine/world.h"
#include "platform/physics.h"
#include "platform/store.h"

namespace sr {
namespace {

// Each condition of until and expect: how its words are read, then how it is observed. A row
// of the condition table joins them.

CompareOp parse_op(const std::string& s) {
    static const std::pair<const char*, CompareOp> ops[] = {{"=", CompareOp::Eq}, {"!=", CompareOp::Ne},
                                                            {"<", CompareOp::Lt}, {"<=", CompareOp::Le},
                                                            {">", CompareOp::Gt}, {">=", CompareOp::Ge}};
    for (const auto& [n, op] : ops)
        if (s == n) return op;
    throw BadScriptWords{"\"" + s + "\" is not a comparison (= != < <= > >=)"};
}

bool compare(double seen, CompareOp op, double wanted, double tolerance) {
    bool equal = std::fabs(seen - wanted) <= tolerance;
    switch (op) {
        case CompareOp::Eq:
            return equal;
        case CompareOp::Ne:
            return !equal;
        case CompareOp::Lt:
            return !equal && seen < wanted;
        case CompareOp::Le:
            return equal || seen < wanted;
        case CompareOp::Gt:
            return !equal && seen > wanted;
        case CompareOp::Ge:
            return equal || seen > wanted;
    }
    return false;
}

// Fill amounts within this of each other count as equal.
constexpr double fill_tolerance = 1e-6;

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

// The object a condition is about; when there is none, what was seen says so.
GameObject* object_seen(Engine& engine, const std::string& path, Observation& o) {
    GameObject* object = engine.find(path).get();
    if (!object) o.seen = "no object at \"" + path + "\"";
    return object;
}

std::string state_word(bool active) { return active ? " active" : " inactive"; }

// The conditions that name only an object.
template <class Condition>
Condition parse_path(const std::vector<std::string>& w) {
    return Condition{.path = w[1]};
}

Observation observe_active(Engine& engine, const ActiveCondition& c) {
    Observation o;
    if (GameObject* object = object_seen(engine, c.path, o)) {
        o.holds = object->active_in_hierarchy();
        o.seen = "\"" + c.path + "\"" + state_word(o.holds);
    }
    return o;
}

Observation observe_inactive(Engine& engine, const InactiveCondition& c) {
    Observation o;
    if (GameObject* object = object_seen(engine, c.path, o)) {
        bool active = object->active_in_hierarchy();
        o.holds = !active;
        o.seen = "\"" + c.path + "\"" + state_word(active);
    }
    return o;
}

Observation observe_missing(Engine& engine, const MissingCondition& c) {
    Observation o;
    if (GameObject* object = object_seen(engine, c.path, o))
        o.seen = "\"" + c.path + "\"" + state_word(object->active_in_hierarchy());
    else
        o.holds = true;
    return o;
}

SceneCondition parse_scene(const std::vector<std::string>& w) { return {.scene = w[1]}; }

Observation observe_scene(Engine& engine, const SceneCondition& c) {
    std::string name = engine.active_scene_name();
    return {.holds = name == c.scene, .seen = "scene \"" + name + "\""};
}

StoreCondition parse_store_condition(const std::vector<std::string>& w) {
    CompareOp op = parse_op(w[2]);
    auto v = whole_number(w[3]);
    if (!v) throw BadScriptWords{"a stored value is a whole number, not \"" + w[3] + "\""};
    return {.key = w[1], .op = op, .value = *v};
}

Observation observe_store(Engine&, const StoreCondition& c) {
    std::int32_t v = store_get_int(c.key);
    return {.holds = compare(v, c.op, static_cast<double>(c.value), 0), .seen = c.key + " = " + std::to_string(v)};
}

FillCondition parse_fill(const std::vector<std::string>& w) {
    CompareOp op = parse_op(w[2]);
    return {.path = w[1], .op = op, .amount = number_word(w[3], "a fill amount")};
}

Observation observe_fill(Engine& engine, const FillCondition& c) {
    Observation o;
    GameObject* object = object_seen(engine, c.path, o);
    if (!object) return o;
    const Image* image = object->find_component<Image>();
    if (!image) return {.holds = false, .seen = "\"" + c.path + "\" has no Image"};
    return {.holds = compare(image->fill_amount(), c.op, c.amount, fill_tolerance),
            .seen = "fill " + number_text(image->fill_amount())};
}

TextCondition parse_text(const std::vector<std::string>& w) {
    CompareOp op = parse_op(w[2]);
    if (op != CompareOp::Eq && op != CompareOp::Ne) throw BadScriptWords{"a text compares with = or !="};
    return {.path = w[1], .equal = op == CompareOp::Eq, .text = w[3]};
}

Observation observe_text(Engine& engine, const TextCondition& c) {
    Observation o;
    GameObject* object = object_seen(engine, c.path, o);
    if (!object) return o;
    const Text* text = object->find_component<Text>();
    if (!text) return {.holds = false, .seen = "\"" + c.path + "\" has no Text"};
    return {.holds = (text->text() == c.text) == c.equal, .seen = "text " + quoted_text(text->text())};
}

TimeScaleCondition parse_timescale(const std::vector<std::string>& w) {
    CompareOp op = parse_op(w[1]);
    return {.op = op, .value = number_word(w[2], "a time scale")};
}

Observation observe_timescale(Engine&, const TimeScaleCondition& c) {
    return {.holds = compare(time_scale(), c.op, c.value, 0), .seen = "time scale " + number_text(time_scale())};
}

// Whether the object's rigid body is held; nothing, with what was seen instead, when there is none.
std::optional<bool> held(Engine& engine, const std::string& path, Observation& o) {
    GameObject* object = object_seen(engine, path, o);
    if (!object) return std::nullopt;
    const RigidBody* body = object->find_component<RigidBody>();
    if (!body) {
        o.seen = "\"" + path + "\" has no RigidBody";
        return std::nullopt;
    }
    o.seen = body->is_kinematic() ? "held (kinematic)" : "free";
    return body->is_kinematic();
}

Observation observe_kinematic(Engine& engine, const KinematicCondition& c) {
    Observation o;
    o.holds = held(engine, c.path, o).value_or(false);
    return o;
}

Observation observe_free(Engine& engine, const FreeCondition& c) {
    Observation o;
    o.holds = !held(engine, c.path, o).value_or(true);
    return o;
}

ParamCondition parse_param(const std::vector<std::string>& w) {
    if (w[3] != "=") throw BadScriptWords{"a parameter compares with ="};
    if (w[4] != "true" && w[4] != "false") throw BadScriptWords{"a parameter is true or false, not \"" + w[4] + "\""};
    return {.path = w[1], .name = w[2], .value = w[4] == "true"};
}

Observation observe_param(Engine& engine, const ParamCondition& c) {
    Observation o;
    GameObject* object = object_seen(engine, c.path, o);
    if (!object) return o;
    const Animator* animator = object->find_component<Animator>();
    if (!animator || !animator->has_parameter(c.name))
        return {.holds = false, .seen = "\"" + c.path + "\" has no Animator with the parameter \"" + c.name + "\""};
    bool v = animator->get_bool(c.name);
    return {.holds = v == c.value, .seen = c.name + " = " + (v ? "true" : "false")};
}

EnabledCondition parse_enabled(const std::vector<std::string>& w) { return {.path = w[1], .class_name = w[2]}; }

Observation observe_enabled(Engine& engine, const EnabledCondition& c) {
    Observation o;
    GameObject* object = object_seen(engine, c.path, o);
    if (!object) return o;
    const Behaviour* b = behaviour_named(*object, c.class_name);
    if (!b) return {.holds = false, .seen = "\"" + c.path + "\" has no " + c.class_name + " behaviour"};
    return {.holds = b->enabled(), .seen = c.class_name + (b->enabled() ? " enabled" : " disabled")};
}

// A row from a condition's parse and observe, as for the commands.
template <auto parse, auto observe>
ScriptCondition condition_row(std::string_view name, std::string_view usage, std::size_t args) {
    using Args = decltype(parse(std::declval<const std::vector<std::string>&>()));
    return {.name = name,
            .usage = usage,
            .args = args,
            .parse = [](const std::vector<std::string>& words) -> ConditionArgs { return parse(words); },
            .observe = [](Engine& engine, const ConditionArgs& c) { return observe(engine, std::get<Args>(c)); }};
}

// words[from, to) as a condition.
Condition parse_condition(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
    if (from >= to) throw BadScriptWords{"a condition is missing"};
    const std::string& name = words[from];
    const ScriptCondition* entry = find_script_condition(name);
    if (!entry) {
        std::string known;
        for (const ScriptCondition& c : script_conditions()) known += (known.empty() ? "" : " ") + std::string(c.name);
        throw BadScriptWords{"unknown condition \"" + name + "\" (" + known + ")"};
    }
    if (to - from - 1 != entry->args) throw BadScriptWords{"usage: " + std::string(entry->usage)};
    const std::vector<std::string> own(words.begin() + static_cast<std::ptrdiff_t>(from),
                                       words.begin() + static_cast<std::ptrdiff_t>(to));
    return {.entry = entry, .args = entry->parse(own), .source = words_as_written(words, from, to)};
}

// Each command: how its words are read, then how it runs. A row of the command table joins them.

StoreArgs parse_store(const ScriptWords& line) {
    const auto& w = line.words;
    auto v = whole_number(w[2]);
    if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max())
        throw BadScriptWords{"a stored value is a 32-bit whole number, not \"" + w[2] + "\""};
    return {.key = w[1], .value = static_cast<std::int32_t>(*v)};
}

bool run_store(ScriptStep&, const StoreArgs& a) {
    store_set_int(a.key, a.value);
    return true;
}

OpenArgs parse_open(const ScriptWords& line) { return {.scene = line.words[1]}; }

bool run_open(ScriptStep& step, const OpenArgs& a) {
    step.engine().open_scene(a.scene);
    return true;
}

FramesArgs parse_frames(const ScriptWords& line) {
    const std::string& n = line.words[1];
    auto v = whole_number(n);
    if (!v || *v < 0 || *v > max_frame_count)
        throw BadScriptWords{"frames takes a count from 0 to 1000000000, not \"" + n + "\""};
    return {.count = *v};
}

bool run_frames(ScriptStep& step, const FramesArgs& a) {
    step.engine().run_frames(static_cast<int>(a.count));
    return true;
}

SecondsArgs parse_seconds(const ScriptWords& line) {
    double s = seconds_word(line.words[1], "seconds");
    if (s < 0) throw BadScriptWords{"seconds must not be negative"};
    return {.seconds = s};
}

bool run_seconds(ScriptStep& step, const SecondsArgs& a) {
    Engine& engine = step.engine();
    std::int64_t end = detail::real_time_ns() + seconds_to_ns(static_cast<float>(a.seconds));
    while (detail::real_time_ns() < end && !engine.quit_requested()) engine.run_frame();
    return true;
}

GameObject* object_at(ScriptStep& step, const std::string& path) { return step.engine().find(path).get(); }

ClickArgs parse_click(const ScriptWords& line) { return {.path = line.words[1]}; }

bool run_click(ScriptStep& step, const ClickArgs& a) {
    GameObject* o = object_at(step, a.path);
    if (!o) return step.fail("no object at \"" + a.path + "\"");
    if (!o->find_component<Button>()) return step.fail("\"" + a.path + "\" has no Button");
    if (!o->active_in_hierarchy()) return step.fail("the button \"" + a.path + "\" is inactive");
    step.engine().click(o->ref());
    return true;
}

CallArgs parse_call(const ScriptWords& line) {
    const auto& w = line.words;
    return {.path = w[1], .class_name = w[2], .method = w[3], .argument = w.size() > 4 ? w[4] : std::string()};
}

bool run_call(ScriptStep& step, const CallArgs& a) {
    GameObject* o = object_at(step, a.path);
    if (!o) return step.fail("no object at \"" + a.path + "\"");
    if (!behaviour_named(*o, a.class_name))
        return step.fail("\"" + a.path + "\" has no " + a.class_name + " behaviour");
    // The logic's own failure is traced and the script goes on, as for a button's handler;
    // a call the engine refuses (no such method) fails the script.
    try {
        step.engine().call_method(o->ref(), a.class_name, a.method, a.argument);
    } catch (const LogicError& e) {
        step.engine().world().report_error(e.what());
    }
    return true;
}

PlaceArgs parse_place(const ScriptWords& line) {
    const auto& w = line.words;
    if (w.size() == 3) return {.path = w[1], .to = w[2]};
    PlaceArgs::Point point{.x = coordinate_word(w[2], "X"), .z = coordinate_word(w[3], "Z"), .yaw = std::nullopt};
    if (w.size() == 5) {
        point.yaw = number_word(w[4], "YAW");
        if (std::fabs(*point.yaw) > 36'000) throw BadScriptWords{"YAW is from -36000 to 36000 degrees, not " + w[4]};
    }
    return {.path = w[1], .to = point};
}

bool run_place(ScriptStep& step, const PlaceArgs& a) {
    GameObject* o = object_at(step, a.path);
    if (!o) return step.fail("no object at \"" + a.path + "\"");
    Vec3 p = o->position();
    if (const auto* target_path = std::get_if<std::string>(&a.to)) {
        GameObject* target = object_at(step, *target_path);
        if (!target) return step.fail("no object at \"" + *target_path + "\"");
        p.x = target->position().x;
        p.z = target->position().z;
        o->set_position(p);
        return true;
    }
    const auto& point = std::get<PlaceArgs::Point>(a.to);
    p.x = static_cast<float>(point.x);
    p.z = static_cast<float>(point.z);
    o->set_position(p);
    if (point.yaw) o->set_rotation(Quat::from_yaw(static_cast<float>(*point.yaw)));
    return true;
}

KeyArgs parse_key(const ScriptWords& line) {
    const auto& w = line.words;
    static const char* keys[] = {"left", "right", "up", "down", "escape", "space"};
    bool known = false;
    for (const char* k : keys) known = known || w[1] == k;
    if (!known) throw BadScriptWords{"unknown key \"" + w[1] + "\" (left right up down escape space)"};
    if (w[2] != "down" && w[2] != "up") throw BadScriptWords{"a key goes down or up, not \"" + w[2] + "\""};
    return {.key = w[1], .down = w[2] == "down"};
}

bool run_key(ScriptStep& step, const KeyArgs& a) {
    step.engine().input().set_key(a.key, a.down);
    return true;
}

// A tilt or a steering wheel's turn: from -1 to 1.
double parse_turn(const ScriptWords& line) {
    const std::string& name = line.words[0];
    double v = number_word(line.words[1], name.c_str());
    if (v < -1 || v > 1) throw BadScriptWords{name + " goes from -1 to 1"};
    return v;
}

TiltArgs parse_tilt(const ScriptWords& line) { return {.value = parse_turn(line)}; }

bool run_tilt(ScriptStep& step, const TiltArgs& a) {
    step.engine().input().set_tilt(static_cast<float>(a.value));
    return true;
}

WheelArgs parse_wheel(const ScriptWords& line) { return {.value = parse_turn(line)}; }

bool run_wheel(ScriptStep& step, const WheelArgs& a) {
    step.engine().input().set_wheel(static_cast<float>(a.value));
    return true;
}

MessageArgs parse_message(const ScriptWords& line) {
    const auto& w = line.words;
    return {.object = w[1], .method = w[2], .argument = w[3]};
}

bool run_message(ScriptStep& step, const MessageArgs& a) {
    step.engine().post_host_message(a.object, a.method, a.argument);
    return true;
}

AdsArgs parse_ads(const ScriptWords& line) {
    const std::string& answer = line.words[1];
    if (answer == "watch") return {.policy = AdPolicy::Watch};
    if (answer == "skip") return {.policy = AdPolicy::Skip};
    if (answer == "none") return {.policy = AdPolicy::None};
    throw BadScriptWords{"ads takes watch, skip or none, not \"" + answer + "\""};
}

bool run_ads(ScriptStep& step, const AdsArgs& a) {
    step.engine().host().set_policy(a.policy);
    return true;
}

UntilArgs parse_until(const ScriptWords& line) {
    const auto& w = line.words;
    UntilArgs a;
    std::size_t end = w.size();
    if (end >= 3 && w[end - 2] == "max" && !line.quoted[end - 2]) {
        a.max_seconds = seconds_word(w[end - 1], "the bound after max");
        if (a.max_seconds <= 0) throw BadScriptWords{"the bound after max must be more than 0 seconds"};
        end -= 2;
    }
    a.condition = parse_condition(w, 1, end);
    return a;
}

bool run_until(ScriptStep& step, const UntilArgs& a) {
    const ScriptRunner& runner = step.runner();
    bool held =
        step.engine().run_until([&] { return runner.observe(a.condition).holds; }, static_cast<float>(a.max_seconds));
    if (held) return true;
    std::string bound;
    Trace::append_double(bound, a.max_seconds);
    return step.fail("did not hold within " + bound + " s; last saw " + runner.observe(a.condition).seen);
}

ExpectArgs parse_expect(const ScriptWords& line) {
    return {.condition = parse_condition(line.words, 1, line.words.size())};
}

bool run_expect(ScriptStep& step, const ExpectArgs& a) {
    Observation seen = step.runner().observe(a.condition);
    if (seen.holds) return true;
    return step.fail("saw " + seen.seen);
}

DumpArgs parse_dump(const ScriptWords& line) { return {.path = line.words[1]}; }

bool run_dump(ScriptStep& step, const DumpArgs& a) {
    step.out() << step.runner().dump(a.path) << "\n";
    step.out().flush();
    return true;
}

// A picture's file name, taken under the run's output folder: never absolute, never out of it.
ScreenshotArgs parse_screenshot(const ScriptWords& line) {
    const std::string& name = line.words[1];
    std::filesystem::path p(name);
    if (name.empty() || p.filename().empty())
        throw BadScriptWords{"screenshot needs a file name, not \"" + name + "\""};
    if (p.is_absolute())
        throw BadScriptWords{
            "screenshot takes a file name under the output folder (--output-dir), not the absolute path \"" + name +
            "\""};
    for (const auto& part : p)
        if (part == "..")
            throw BadScriptWords{"screenshot stays inside the output folder; \"" + name + "\" climbs out with .."};
    return {.file = name};
}

bool run_screenshot(ScriptStep& step, const ScreenshotArgs& a) {
    if (!screenshot_hook()) {
        step.remark("screenshot: not available in this build");
        return true;
    }
    namespace fs = std::filesystem;
    fs::path file = step.output_dir() / a.file;
    // The name was checked when the script was read; a link inside the folder must not lead out of it.
    std::error_code ec;
    fs::path folder = fs::weakly_canonical(step.output_dir(), ec);
    fs::path real = fs::weakly_canonical(file, ec);
    auto rel = real.lexically_relative(folder);
    if (ec || rel.empty() || *rel.begin() == "..")
        return step.fail("\"" + a.file + "\" leads out of the output folder " + step.output_dir().string());
    step.guarded().check(file);
    screenshot_hook()(step.engine(), file.string());
    return true;
}

// A row from a command's parse and run: the table keeps plain function pointers, each run
// given the very struct its parse made.
template <auto parse, auto run>
ScriptCommand row(std::string_view name, std::size_t min_args, std::size_t max_args, std::string_view usage,
                  std::string_view meaning) {
    using Args = decltype(parse(std::declval<const ScriptWords&>()));
    return {.name = name,
            .usage = usage,
            .meaning = meaning,
            .min_args = min_args,
            .max_args = max_args,
            .parse = [](const ScriptWords& line) -> CommandArgs { return parse(line); },
            .run = [](ScriptStep& step, const CommandArgs& args) { return run(step, std::get<Args>(args)); }};
}

// until and expect leave their words to the condition, which names what is missing.
constexpr std::size_t any_number = std::numeric_limits<std::size_t>::max();

}  // namespace

const std::vector<ScriptCommand>& script_commands() {
    // clang-format off
    static const std::vector<ScriptCommand> table = {
        row<parse_store, run_store>("store", 2, 2, "store KEY VALUE",
            "write an integer into the progress store"),
        row<parse_open, run_open>("open", 1, 1, "open SCENE",
            "load a scene by name, as the game does at launch"),
        row<parse_frames, run_frames>("frames", 1, 1, "frames N",
            "run N frames"),
        row<parse_seconds, run_seconds>("seconds", 1, 1, "seconds S",
            "run frames until S seconds of real time have passed"),
        row<parse_click, run_click>("click", 1, 1, "click PATH",
            "tap the UI button at PATH: its bound handlers run"),
        row<parse_call, run_call>("call", 3, 4, "call PATH CLASS METHOD [ARG]",
            "call a listed method of behaviour CLASS on object PATH"),
        row<parse_place, run_place>("place", 2, 4, "place PATH TARGET_PATH  or  place PATH X Z [YAW]",
            "move the object to the centre of another, or to a point heading YAW degrees"),
        row<parse_key, run_key>("key", 2, 2, "key NAME down|up",
            "hold or release a key: left right up down escape space"),
        row<parse_tilt, run_tilt>("tilt", 1, 1, "tilt VALUE",
            "device tilt from -1 to 1"),
        row<parse_wheel, run_wheel>("wheel", 1, 1, "wheel VALUE",
            "on-screen steering wheel from -1 (full left) to 1 (full right)"),
        row<parse_message, run_message>("message", 3, 3, "message OBJECT METHOD ARG",
            "a message from the host application"),
        row<parse_ads, run_ads>("ads", 1, 1, "ads watch|skip|none",
            "how the simulated host answers rewarded videos"),
        row<parse_until, run_until>("until", 0, any_number, "until CONDITION [max S]",
            "run frames until CONDITION holds; fail after S seconds (default 120)"),
        row<parse_expect, run_expect>("expect", 0, any_number, "expect CONDITION",
            "fail unless CONDITION holds now"),
        row<parse_dump, run_dump>("dump", 1, 1, "dump PATH",
            "print the object's state as one JSON line"),
        row<parse_screenshot, run_screenshot>("screenshot", 1, 1, "screenshot FILE",
            "draw the current frame offscreen to a PNG"),
    };
    // clang-format on
    return table;
}

const std::vector<ScriptCondition>& script_conditions() {
    static const std::vector<ScriptCondition> table = {
        condition_row<parse_path<ActiveCondition>, observe_active>("active", "active PATH", 1),
        condition_row<parse_path<InactiveCondition>, observe_inactive>("inactive", "inactive PATH", 1),
        condition_row<parse_path<MissingCondition>, observe_missing>("missing", "missing PATH", 1),
        condition_row<parse_scene, observe_scene>("scene", "scene NAME", 1),
        condition_row<parse_store_condition, observe_store>("store", "store KEY OP N", 3),
        condition_row<parse_fill, observe_fill>("fill", "fill PATH OP X", 3),
        condition_row<parse_text, observe_text>("text", "text PATH = \"S\"", 3),
        condition_row<parse_timescale, observe_timescale>("timescale", "timescale = X", 2),
        condition_row<parse_path<KinematicCondition>, observe_kinematic>("kinematic", "kinematic PATH", 1),
        condition_row<parse_path<FreeCondition>, observe_free>("free", "free PATH", 1),
        condition_row<parse_param, observe_param>("param", "param PATH NAME = true|false", 4),
        condition_row<parse_enabled, observe_enabled>("enabled", "enabled PATH CLASS", 2),
    };
    return table;
}

const ScriptCondition* find_script_condition(std::string_view name) {
    for (const ScriptCondition& c : script_conditions())
        if (c.name == name) return &c;
    return nullptr;
}

const ScriptCommand* find_script_command(std::string_view name) {
    for (const ScriptCommand& c : script_commands())
        if (c.name == name) return &c;
    return nullptr;
}

std::string script_commands_help() {
    // Usages longer than this have their meaning on the next line, so the column stays narrow.
    constexpr std::size_t column = 32;
    std::string out;
    for (const ScriptCommand& c : script_commands()) {
        out += "  ";
        out += c.usage;
        if (c.usage.size() + 2 > column)
            out += "\n  " + std::string(column, ' ');
        else
            out.append(column - c.usage.size(), ' ');
        out += c.meaning;
        out += '\n';
    }
    out += "Conditions (OP is one of = != < <= > >=; fill amounts within 1e-6 are equal):\n";
    std::string line;
    for (const ScriptCondition& c : script_conditions()) {
        if (!line.empty() && line.size() + c.usage.size() > 96) {
            out += line + "\n";
            line.clear();
        }
        line += "  ";
        line += c.usage;
    }
    out += line + "\n";
    return out;
}

}  // namespace sr
