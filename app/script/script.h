#pragma once
// A scenario script read into commands: one per line, '#' starts a comment, names with
// spaces in double quotes. Reading finds every unreadable line before anything runs.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace sr {

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };

struct ScriptCondition;

// What each condition names and compares with: one struct per condition of the table in
// script_commands.cpp.
struct ActiveCondition {
    std::string path;  // active in the hierarchy
};
struct InactiveCondition {
    std::string path;
};
struct MissingCondition {
    std::string path;  // absent or destroyed
};
struct SceneCondition {
    std::string scene;
};
struct StoreCondition {
    std::string key;
    CompareOp op = CompareOp::Eq;
    long long value = 0;
};
struct FillCondition {
    std::string path;
    CompareOp op = CompareOp::Eq;
    double amount = 0;  // equal within 1e-6
};
struct TextCondition {
    std::string path;
    bool equal = true;  // = (true) or != (false)
    std::string text;
};
struct TimeScaleCondition {
    CompareOp op = CompareOp::Eq;
    double value = 0;
};
struct KinematicCondition {
    std::string path;  // its rigid body held
};
struct FreeCondition {
    std::string path;  // its rigid body free
};
struct ParamCondition {
    std::string path;
    std::string name;  // an animator's boolean parameter
    bool value = false;
};
struct EnabledCondition {
    std::string path;
    std::string class_name;
};

using ConditionArgs = std::variant<ActiveCondition, InactiveCondition, MissingCondition, SceneCondition, StoreCondition,
                                   FillCondition, TextCondition, TimeScaleCondition, KinematicCondition, FreeCondition,
                                   ParamCondition, EnabledCondition>;

struct Condition {
    const ScriptCondition* entry = nullptr;  // its row of the condition table: name, usage, observe
    ConditionArgs args;
    std::string source;  // the condition as written, for messages
};

// Whether a condition holds now, and what was seen, in words.
struct Observation {
    bool holds = false;
    std::string seen;
};

enum class AdPolicy;
struct ScriptCommand;

// What each command was given, read and checked: one struct per command of the table in
// script_commands.cpp.
struct StoreArgs {
    std::string key;
    std::int32_t value = 0;
};
struct OpenArgs {
    std::string scene;
};
struct FramesArgs {
    long long count = 0;
};
struct SecondsArgs {
    double seconds = 0;  // of real time
};
struct ClickArgs {
    std::string path;
};
struct CallArgs {
    std::string path;
    std::string class_name;
    std::string method;
    std::string argument;  // "" when none is given
};
struct PlaceArgs {
    // A point of the ground plane, with a heading in degrees when one is given.
    struct Point {
        double x = 0;
        double z = 0;
        std::optional<double> yaw;
    };
    std::string path;
    std::variant<std::string, Point> to;  // another object's path, or a point
};
struct KeyArgs {
    std::string key;
    bool down = false;
};
struct TiltArgs {
    double value = 0;  // -1 to 1
};
struct WheelArgs {
    double value = 0;  // -1 (full left) to 1 (full right)
};
struct MessageArgs {
    std::string object;
    std::string method;
    std::string argument;
};
struct AdsArgs {
    AdPolicy policy{};
};
struct UntilArgs {
    Condition condition;
    double max_seconds = 120;
};
struct ExpectArgs {
    Condition condition;
};
struct DumpArgs {
    std::string path;
};
struct ScreenshotArgs {
    std::string file;  // under the run's output folder
};

using CommandArgs =
    std::variant<StoreArgs, OpenArgs, FramesArgs, SecondsArgs, ClickArgs, CallArgs, PlaceArgs, KeyArgs, TiltArgs,
                 WheelArgs, MessageArgs, AdsArgs, UntilArgs, ExpectArgs, DumpArgs, ScreenshotArgs>;

struct Command {
    const ScriptCommand* entry = nullptr;  // its row of the command table: name, usage, run
    int line = 0;
    CommandArgs args;
    std::string source;  // the line as written
};

struct Script {
    std::string file;  // for messages ("-" is standard input)
    std::vector<Command> commands;
};

// A line that cannot be read: its number and why.
class ScriptError : public std::runtime_error {
public:
    ScriptError(std::string file, int line, const std::string& reason);
    int line() const { return line_; }

private:
    int line_;
};

// Splits a line into words: blanks separate, double quotes group ("Zorv City"), with \" and
// a doubled backslash inside quotes; "#" outside quotes ends the line. quoted[i] tells whether
// word i was quoted.
std::vector<std::string> split_words(const std::string& line, std::vector<bool>* quoted = nullptr);

// Throws ScriptError at the first unreadable line.
Script parse_script(const std::string& text, const std::string& file);

}  // namespace sr
