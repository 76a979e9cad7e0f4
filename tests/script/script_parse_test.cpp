// Reading scenario scripts: words, quotes, comments, and the line of every unreadable command.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/script/script.h"

namespace sr::tests {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Checks how script text becomes typed commands, without an engine. split_words cuts a single line
// into words; parse_script reads a whole text into commands, each with its line number and a
// variant of arguments, and throws a ScriptError on a line it cannot read. The later tests go
// through parse_script and pick the expected argument type with std::get, which itself throws if
// the command was read as another kind.
TEST(ScriptParseTest, WordsQuotesAndComments) {
    EXPECT_THAT(split_words("open \"Zorv City\"  # the city"), ElementsAre("open", "Zorv City"));
    // Within quotes an escaped quote becomes a plain one and # loses its meaning, so everything
    // after = is one word.
    EXPECT_THAT(split_words("expect text A/B = \"say \\\"hi\\\" # not a comment\""),
                ElementsAre("expect", "text", "A/B", "=", "say \"hi\" # not a comment"));
    EXPECT_THAT(split_words("   # only a comment"), ElementsAre());
    // An empty pair of quotes still counts as a word, which lets a script compare a text with
    // nothing.
    EXPECT_THAT(split_words("text P = \"\""), ElementsAre("text", "P", "=", ""));
}

TEST(ScriptParseTest, AByteOrderMarkBeforeTheFirstCommandIsNoPartOfIt) {
    // The text is split into two literals because a hex escape takes in as many hex digits as
    // follow: the f of "frames" would otherwise become part of \xBF.
    Script s = parse_script(
        "\xEF\xBB\xBF"
        "frames 3\n",
        "s");
    ASSERT_EQ(s.commands.size(), 1u);
    EXPECT_EQ(std::get<FramesArgs>(s.commands[0].args).count, 3);
    // Anywhere else the same bytes are no command.
    EXPECT_THROW(parse_script("frames 3\n\xEF\xBB\xBF"
                              "frames 3\n",
                              "s"),
                 ScriptError);
}

TEST(ScriptParseTest, ReadsCommandsWithTheirLines) {
    Script s = parse_script(
        "# a comment\n\nopen \"Zorv City\"\nuntil fill Canvas/Bar <= 0.25 max 30\n"
        "place Bus 10 -4.5 90\nuntil text T = \"max\"\n",
        "s");
    ASSERT_EQ(s.commands.size(), 4u);
    EXPECT_EQ(s.commands[0].line, 3);
    EXPECT_EQ(std::get<OpenArgs>(s.commands[0].args).scene, "Zorv City");
    const auto& until = std::get<UntilArgs>(s.commands[1].args);
    // The bound is split off the end of the line, and what is left before it is read as the
    // condition.
    EXPECT_EQ(until.max_seconds, 30);
    const auto& fill = std::get<FillCondition>(until.condition.args);
    EXPECT_EQ(fill.op, CompareOp::Le);
    // 0.25 and -4.5 have exact binary values, so they can be compared without a tolerance.
    EXPECT_EQ(fill.amount, 0.25);
    // Numbers after the path select the Point form, read as x, z and an optional yaw.
    const auto& point = std::get<PlaceArgs::Point>(std::get<PlaceArgs>(s.commands[2].args).to);
    EXPECT_EQ(point.z, -4.5);
    EXPECT_EQ(*point.yaw, 90);
    // A quoted "max" is the text, not the bound.
    const auto& until_text = std::get<UntilArgs>(s.commands[3].args);
    // The bound that applies when the line gives none.
    EXPECT_EQ(until_text.max_seconds, 120);
    EXPECT_EQ(std::get<TextCondition>(until_text.condition.args).text, "max");
}

// A line that must be refused, and the reason expected right after the script name and line number
// in the message.
struct BadLine {
    const char* line;
    const char* reason;
};

// Besides unknown words, the rows cover values out of range and too few or too many words.
// 3000000000 is refused because a signed 32-bit number ends at 2147483647. In "until enabled A max
// 3" the bound is taken off first, leaving enabled without its CLASS, hence the usage message.
const BadLine bad_lines[] = {
    {"wait 3", "unknown command \"wait\""},
    {"frames x", "frames takes a count from 0 to 1000000000"},
    {"frames -1", "frames takes a count from 0 to 1000000000"},
    {"seconds", "usage: seconds S"},
    {"key jump down", "unknown key \"jump\""},
    {"key up sideways", "a key goes down or up"},
    {"tilt 2", "tilt goes from -1 to 1"},
    {"wheel left", "wheel must be a number"},
    {"ads maybe", "ads takes watch, skip or none"},
    {"store LevelNo 1.5", "a stored value is a 32-bit whole number"},
    {"store LevelNo 3000000000", "a stored value is a 32-bit whole number"},
    {"open \"Zorv City", "a quoted name is not closed"},
    {"open Zorv\"City\"", "a quote inside a word"},
    {"expect fill Bar == 1", "\"==\" is not a comparison"},
    {"expect glow Bar", "unknown condition \"glow\""},
    {"expect", "a condition is missing"},
    {"until active", "usage: active PATH"},
    {"until active A max 0", "the bound after max must be more than 0 seconds"},
    {"expect param Kid ToWalk = yes", "a parameter is true or false"},
    {"expect text T < \"a\"", "a text compares with = or !="},
    {"expect store LevelNo = many", "a stored value is a whole number"},
    {"call Bell Bell", "usage: call PATH CLASS METHOD [ARG]"},
    {"place Bus", "usage: place PATH TARGET_PATH"},
    {"place Bus 1 north", "Z must be a number"},
    {"message AndroidObj AdSuccessCallBack", "usage: message OBJECT METHOD ARG"},
    {"store LevelNo 1 2", "usage: store KEY VALUE"},
    {"open", "usage: open SCENE"},
    {"frames 1 2", "usage: frames N"},
    {"key left", "usage: key NAME down|up"},
    {"ads", "usage: ads watch|skip|none"},
    {"dump A B", "usage: dump PATH"},
    {"screenshot", "usage: screenshot FILE"},
    {"call A B C D E", "usage: call PATH CLASS METHOD [ARG]"},
    {"place A 1 2 3 4", "usage: place PATH TARGET_PATH"},
    {"expect inactive A B", "usage: inactive PATH"},
    {"until enabled A max 3", "usage: enabled PATH CLASS"},
    {"expect store LevelNo =", "usage: store KEY OP N"},
    {"expect timescale 1", "usage: timescale = X"},
};

// GoogleTest calls this to show a failing case by its script line.
void PrintTo(const BadLine& c, std::ostream* os) { *os << c.line; }

class BadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadLineTest, NamesTheLineAndWhy) {
    try {
        // The bad line is put third, after a good command and a comment and before another good
        // command, so the reported 3 shows that comments are counted and that the error belongs to
        // the right line.
        parse_script("open Yard\n# fine so far\n" + std::string(GetParam().line) + "\nframes 1\n", "bad.script");
        FAIL() << "read without complaint: " << GetParam().line;
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.line(), 3);
        EXPECT_THAT(e.what(), HasSubstr(std::string("bad.script:3: ") + GetParam().reason));
    }
}

// The cases are numbered by their place in the table, so a row inserted in the middle renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(Cases, BadLineTest, ::testing::ValuesIn(bad_lines));

}  // namespace
}  // namespace sr::tests
