#pragma once
// The tables of scenario-script commands and of the conditions `until` and `expect` take:
// each row says how its command (condition) is written, reads its words into its own struct,
// and runs it (observes it). The reader, the runner, the error for a wrong number of words
// and `schoolrun script --help` all take them from here, so a new command or condition is one
// struct in script.h and one row.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/script/script.h"

namespace sr {

class Engine;
class ScriptStep;

// A line's words; words[0] is the command's name. quoted[i] tells whether word i was quoted.
struct ScriptWords {
    std::vector<std::string> words;
    std::vector<bool> quoted;
};

// Thrown by a row's parse: why its words cannot be read (the reader adds the file and line).
struct BadScriptWords {
    std::string reason;
};

struct ScriptCommand {
    std::string_view name;
    std::string_view usage;    // how it is written; the reason given for a wrong number of words
    std::string_view meaning;  // one line for --help
    std::size_t min_args;      // words after the name
    std::size_t max_args;
    CommandArgs (*parse)(const ScriptWords& line);
    // False when the command failed (the reason given to step.fail).
    bool (*run)(ScriptStep& step, const CommandArgs& args);
};

const std::vector<ScriptCommand>& script_commands();
// The row of that name, or nullptr.
const ScriptCommand* find_script_command(std::string_view name);
// Every command's usage and meaning, one a line, then the conditions, for --help.
std::string script_commands_help();

struct ScriptCondition {
    std::string_view name;
    std::string_view usage;  // how it is written; the reason given for a wrong number of words
    std::size_t args;        // words after the name
    ConditionArgs (*parse)(const std::vector<std::string>& words);  // words[0] is the name
    Observation (*observe)(Engine& engine, const ConditionArgs& args);
};

const std::vector<ScriptCondition>& script_conditions();
// The row of that name, or nullptr.
const ScriptCondition* find_script_condition(std::string_view name);

// The readers the rows share (script.cpp); each throws BadScriptWords naming what it read.
double number_word(const std::string& word, const char* what);
double seconds_word(const std::string& word, const char* what);     // at most 1000000 seconds
double coordinate_word(const std::string& word, const char* what);  // within 100000 m of the origin
std::optional<long long> whole_number(const std::string& word);
// words[from, to) as they would be written, quoted where they must be.
std::string words_as_written(const std::vector<std::string>& words, std::size_t from, std::size_t to);

}  // namespace sr
