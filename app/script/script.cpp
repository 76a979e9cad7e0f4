#include "app/script/script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>

#include "app/run_files.h"

namespace sr {
namespace {

struct Bad {
    std::string reason;
};

std::optional<double> parse_number(const std::string& s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<long long> parse_integer(const std::string& s) {
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

double number_arg(const std::string& s, const char* what) {
    auto v = parse_number(s);
    if (!v) throw Bad{std::string(what) + " must be a number, not \"" + s + "\""};
    return *v;
}

double seconds_arg(const std::string& s, const char* what) {
    double v = number_arg(s, what);
    if (v > max_seconds) throw Bad{std::string(what) + " is at most 1000000 seconds, not " + s};
    return v;
}

// Where the world's positions are allowed to be, as for the scene files.
double coordinate_arg(const std::string& s, const char* what) {
    double v = number_arg(s, what);
    if (std::fabs(v) > 100'000) throw Bad{std::string(what) + " lies within 100000 metres of the origin, not " + s};
    return v;
}

// A picture's file name, taken under the run's output folder: never absolute, never out of it.
void check_picture_name(const std::string& name) {
    std::filesystem::path p(name);
    if (name.empty() || p.filename().empty()) throw Bad{"screenshot needs a file name, not \"" + name + "\""};
    if (p.is_absolute())
        throw Bad{"screenshot takes a file name under the output folder (--output-dir), not the absolute path \"" +
                  name + "\""};
    for (const auto& part : p)
        if (part == "..") throw Bad{"screenshot stays inside the output folder; \"" + name + "\" climbs out with .."};
}

void arity(const std::vector<std::string>& words, std::size_t min, std::size_t max, const char* usage) {
    std::size_t n = words.size() - 1;
    if (n < min || n > max) throw Bad{std::string("usage: ") + usage};
}

CompareOp parse_op(const std::string& s) {
    static const std::pair<const char*, CompareOp> ops[] = {{"=", CompareOp::Eq},  {"!=", CompareOp::Ne},
                                                            {"<", CompareOp::Lt},  {"<=", CompareOp::Le},
                                                            {">", CompareOp::Gt},  {">=", CompareOp::Ge}};
    for (const auto& [n, op] : ops)
        if (s == n) return op;
    throw Bad{"\"" + s + "\" is not a comparison (= != < <= > >=)"};
}

std::string join(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) out += ' ';
        bool spaced = words[i].find_first_of(" \t") != std::string::npos || words[i].empty();
        out += spaced ? "\"" + words[i] + "\"" : words[i];
    }
    return out;
}

// words[from, to) form the condition.
Condition parse_condition(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
    using K = Condition::Kind;
    Condition c;
    if (from >= to) throw Bad{"a condition is missing"};
    c.source = join(words, from, to);
    const std::string& what = words[from];
    std::size_t n = to - from - 1;  // words after the condition's name
    auto word = [&](std::size_t i) -> const std::string& { return words[from + 1 + i]; };
    auto need = [&](std::size_t count, const char* usage) {
        if (n != count) throw Bad{std::string("usage: ") + usage};
    };
    if (what == "active" || what == "inactive" || what == "missing" || what == "kinematic" || what == "free") {
        need(1, (what + " PATH").c_str());
        c.kind = what == "active" ? K::Active : what == "inactive" ? K::Inactive : what == "missing" ? K::Missing
                 : what == "kinematic" ? K::Kinematic : K::Free;
        c.path = word(0);
    } else if (what == "scene") {
        need(1, "scene NAME");
        c.kind = K::Scene;
        c.path = word(0);
    } else if (what == "store" || what == "fill") {
        need(3, what == "store" ? "store KEY OP N" : "fill PATH OP X");
        c.kind = what == "store" ? K::Store : K::Fill;
        c.path = word(0);
        c.op = parse_op(word(1));
        if (c.kind == K::Store) {
            auto v = parse_integer(word(2));
            if (!v) throw Bad{"a stored value is a whole number, not \"" + word(2) + "\""};
            c.number = static_cast<double>(*v);
        } else {
            c.number = number_arg(word(2), "a fill amount");
        }
    } else if (what == "text") {
        need(3, "text PATH = \"S\"");
        c.kind = K::Text;
        c.path = word(0);
        c.op = parse_op(word(1));
        if (c.op != CompareOp::Eq && c.op != CompareOp::Ne) throw Bad{"a text compares with = or !="};
        c.name = word(2);
    } else if (what == "timescale") {
        need(2, "timescale = X");
        c.kind = K::TimeScale;
        c.op = parse_op(word(0));
        c.number = number_arg(word(1), "a time scale");
    } else if (what == "param") {
        need(4, "param PATH NAME = true|false");
        c.kind = K::Param;
        c.path = word(0);
        c.name = word(1);
        if (word(2) != "=") throw Bad{"a parameter compares with ="};
        if (word(3) != "true" && word(3) != "false") throw Bad{"a parameter is true or false, not \"" + word(3) + "\""};
        c.flag = word(3) == "true";
    } else if (what == "enabled") {
        need(2, "enabled PATH CLASS");
        c.kind = K::Enabled;
        c.path = word(0);
        c.name = word(1);
    } else {
        throw Bad{"unknown condition \"" + what +
                  "\" (active inactive missing scene store fill text timescale kinematic free param enabled)"};
    }
    return c;
}

Command parse_command(const std::vector<std::string>& words, const std::vector<bool>& quoted) {
    using K = Command::Kind;
    Command c;
    const std::string& name = words[0];
    c.args.assign(words.begin() + 1, words.end());
    if (name == "store") {
        arity(words, 2, 2, "store KEY VALUE");
        c.kind = K::Store;
        auto v = parse_integer(words[2]);
        if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max())
            throw Bad{"a stored value is a 32-bit whole number, not \"" + words[2] + "\""};
        c.count = *v;
    } else if (name == "open") {
        arity(words, 1, 1, "open SCENE");
        c.kind = K::Open;
    } else if (name == "frames") {
        arity(words, 1, 1, "frames N");
        c.kind = K::Frames;
        auto v = parse_integer(words[1]);
        if (!v || *v < 0 || *v > max_frame_count)
            throw Bad{"frames takes a count from 0 to 1000000000, not \"" + words[1] + "\""};
        c.count = *v;
    } else if (name == "seconds") {
        arity(words, 1, 1, "seconds S");
        c.kind = K::Seconds;
        c.number = seconds_arg(words[1], "seconds");
        if (c.number < 0) throw Bad{"seconds must not be negative"};
    } else if (name == "click" || name == "dump" || name == "screenshot") {
        arity(words, 1, 1, (name + (name == "screenshot" ? " FILE" : " PATH")).c_str());
        c.kind = name == "click" ? K::Click : name == "dump" ? K::Dump : K::Screenshot;
        if (c.kind == K::Screenshot) check_picture_name(words[1]);
    } else if (name == "call") {
        arity(words, 3, 4, "call PATH CLASS METHOD [ARG]");
        c.kind = K::Call;
    } else if (name == "place") {
        arity(words, 2, 4, "place PATH TARGET_PATH  or  place PATH X Z [YAW]");
        if (words.size() == 3) {
            c.kind = K::PlaceAt;
        } else {
            c.kind = K::PlacePoint;
            c.number = coordinate_arg(words[2], "X");
            c.number2 = coordinate_arg(words[3], "Z");
            if (words.size() == 5) {
                c.yaw = number_arg(words[4], "YAW");
                if (std::fabs(*c.yaw) > 36'000) throw Bad{"YAW is from -36000 to 36000 degrees, not " + words[4]};
            }
        }
    } else if (name == "key") {
        arity(words, 2, 2, "key NAME down|up");
        c.kind = K::Key;
        static const char* keys[] = {"left", "right", "up", "down", "escape", "space"};
        bool known = false;
        for (const char* k : keys) known = known || words[1] == k;
        if (!known) throw Bad{"unknown key \"" + words[1] + "\" (left right up down escape space)"};
        if (words[2] != "down" && words[2] != "up") throw Bad{"a key goes down or up, not \"" + words[2] + "\""};
        c.down = words[2] == "down";
    } else if (name == "tilt" || name == "wheel") {
        arity(words, 1, 1, (name + " VALUE").c_str());
        c.kind = name == "tilt" ? K::Tilt : K::Wheel;
        c.number = number_arg(words[1], name.c_str());
        if (c.number < -1 || c.number > 1) throw Bad{name + " goes from -1 to 1"};
    } else if (name == "message") {
        arity(words, 3, 3, "message OBJECT METHOD ARG");
        c.kind = K::Message;
    } else if (name == "ads") {
        arity(words, 1, 1, "ads watch|skip|none");
        c.kind = K::Ads;
        if (words[1] != "watch" && words[1] != "skip" && words[1] != "none")
            throw Bad{"ads takes watch, skip or none, not \"" + words[1] + "\""};
    } else if (name == "until") {
        c.kind = K::Until;
        std::size_t end = words.size();
        c.number = 120;
        if (end >= 3 && words[end - 2] == "max" && !quoted[end - 2]) {
            c.number = seconds_arg(words[end - 1], "the bound after max");
            if (c.number <= 0) throw Bad{"the bound after max must be more than 0 seconds"};
            end -= 2;
        }
        c.condition = parse_condition(words, 1, end);
    } else if (name == "expect") {
        c.kind = K::Expect;
        c.condition = parse_condition(words, 1, words.size());
    } else {
        throw Bad{"unknown command \"" + name +
                  "\" (store open frames seconds click call place key tilt wheel message ads until expect dump "
                  "screenshot)"};
    }
    return c;
}

}  // namespace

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
        std::vector<bool> quoted;
        std::vector<std::string> words;
        try {
            words = split_words(line, &quoted);
        } catch (const std::invalid_argument& e) {
            throw ScriptError(file, number, e.what());
        }
        if (words.empty()) continue;
        try {
            Command c = parse_command(words, quoted);
            c.line = number;
            c.source = join(words, 0, words.size());
            script.commands.push_back(std::move(c));
        } catch (const Bad& bad) {
            throw ScriptError(file, number, bad.reason);
        }
    }
    return script;
}

std::string to_string(CompareOp op) {
    switch (op) {
        case CompareOp::Eq: return "=";
        case CompareOp::Ne: return "!=";
        case CompareOp::Lt: return "<";
        case CompareOp::Le: return "<=";
        case CompareOp::Gt: return ">";
        case CompareOp::Ge: return ">=";
    }
    return "?";
}

}  // namespace sr
