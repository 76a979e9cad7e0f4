#pragma once
// A scenario script read into commands: one per line, '#' starts a comment, names with
// spaces in double quotes. Reading finds every unreadable line before anything runs.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sr {

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };

struct Condition {
    enum class Kind { Active, Inactive, Missing, Scene, Store, Fill, Text, TimeScale, Kinematic, Free, Param, Enabled };
    Kind kind = Kind::Active;
    std::string path;   // object path; the scene name for Scene; the store key for Store
    std::string name;   // Param: the parameter; Enabled: the class; Text: the expected text
    CompareOp op = CompareOp::Eq;
    double number = 0;  // Store, Fill, TimeScale: the value compared with
    bool flag = false;  // Param: the expected value
    std::string source; // the condition as written, for messages
};

struct Command {
    enum class Kind {
        Store, Open, Frames, Seconds, Click, Call, PlaceAt, PlacePoint, Key, Tilt, Wheel, Message, Ads,
        Until, Expect, Dump, Screenshot
    };
    Kind kind = Kind::Frames;
    int line = 0;
    std::vector<std::string> args;  // the words after the command, as given
    long long count = 0;            // Store: the value; Frames: N
    double number = 0;              // Seconds, Tilt, Wheel, Until (bound); PlacePoint: x
    double number2 = 0;             // PlacePoint: z
    std::optional<double> yaw;      // PlacePoint
    bool down = false;              // Key
    Condition condition;            // Until, Expect
    std::string source;             // the line as written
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

std::string to_string(CompareOp op);

}  // namespace sr
