#include "app/script/script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "app/run_files.h"
#include "app/script/script_commands.h"

namespace sr {
namespace {

std::optional<double> parse_number(const std::string& s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

std::string words_as_written(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) out += ' ';
        bool spaced = words[i].find_first_of(" \t") != std::string::npos || words[i].empty();
        out += spaced ? "\"" + words[i] + "\"" : words[i];
    }
    return out;
}

std::optional<long long> whole_number(const std::string& s) {
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

double number_word(const std::string& s, const char* what) {
    auto v = parse_number(s);
    if (!v) throw BadScriptWords{std::string(what) + " must be a number, not \"" + s + "\""};
    return *v;
}

double seconds_word(const std::string& s, const char* what) {
    double v = number_word(s, what);
    if (v > max_seconds) throw BadScriptWords{std::string(what) + " is at most 1000000 seconds, not " + s};
    return v;
}

// Where the world's positions are allowed to be, as for the scene files.
double coordinate_word(const std::string& s, const char* what) {
    double v = number_word(s, what);
    if (std::fabs(v) > 100'000)
        throw BadScriptWords{std::string(what) + " lies within 100000 metres of the origin, not " + s};
    return v;
}

ScriptError::ScriptError(std::string file, int line, const std::string& reason)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + reason), line_(line) {}

std::vector<std::string> split_words(const std::string& line, std::vector<bool>* quoted) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        char ch = line[i];
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            ++i;
            continue;
        }
        if (ch == '#') break;
        std::string word;
        bool was_quoted = ch == '"';
        if (was_quoted) {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) q = line[i++];
                word += q;
            }
            if (!closed) throw std::invalid_argument("a quoted name is not closed");
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                throw std::invalid_argument("a closing quote must end the word");
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                if (line[i] == '"') throw std::invalid_argument("a quote inside a word; quote the whole name");
                word += line[i++];
            }
        }
        words.push_back(std::move(word));
        if (quoted) quoted->push_back(was_quoted);
    }
    return words;
}

namespace {

// The line's row of the command table, its number of words checked, and its words read by the row.
Command read_command(const ScriptWords& words, int line) {
    const std::string& name = words.words[0];
    const ScriptCommand* entry = find_script_command(name);
    if (!entry) {
        std::string known;
        for (const ScriptCommand& c : script_commands()) known += (known.empty() ? "" : " ") + std::string(c.name);
        throw BadScriptWords{"unknown command \"" + name + "\" (" + known + ")"};
    }
    std::size_t given = words.words.size() - 1;
    if (given < entry->min_args || given > entry->max_args) throw BadScriptWords{"usage: " + std::string(entry->usage)};
    return Command{.entry = entry,
                   .line = line,
                   .args = entry->parse(words),
                   .source = words_as_written(words.words, 0, words.words.size())};
}

}  // namespace

Script parse_script(const std::string& text, const std::string& file) {
    Script script;
    script.file = file;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Some editors start a UTF-8 file with a byte-order mark; it is no part of the first command.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        ScriptWords words;
        try {
            words.words = split_words(line, &words.quoted);
        } catch (const std::invalid_argument& e) {
            throw ScriptError(file, number, e.what());
        }
        if (words.words.empty()) continue;
        try {
            script.commands.push_back(read_command(words, number));
        } catch (const BadScriptWords& bad) {
            throw ScriptError(file, number, bad.reason);
        }
    }
    return script;
}

}  // namespace sr
