// The text rules every option reader shares: numbers, words and their quoting.
#include <gtest/gtest.h>

#include "frontends/session/words.h"

namespace {

using namespace session;

// What the writer writes, the reader reads back byte for byte, among other words.
TEST(Words, QuotedValuesReadBackUnchanged) {
    // The values mix what the reader treats specially: blanks, tabs, quotes, backslashes, # and
    // the empty value. A trailing backslash is the awkward one, since left single inside quotes it
    // would escape the closing quote.
    const std::string nasty[] = {
        "C:\\A#B.TXT",
        "C=/x/d#x",
        "d\\y",
        "d\\\\y",
        "end\\",
        "\\",
        "say \"hi\"",
        "\"",
        "two  blanks",
        "tab\there",
        "#",
        "",
        "pipe:lp -d office",
        "a\\#b",
        "a\\\"b",
        "plain",
        "C:\\TABS.TXT",
        "100%~+,@=",
    };
    for (const std::string& value : nasty) {
        // The value stands twice between plain words, so a quote or backslash that escapes from
        // the first copy also spoils the words after it. The count of five holds for the empty
        // value too, which must therefore be written as a quoted empty word.
        const std::string line = "--x " + quote_word(value) + " --y " + quote_word(value) + " z";
        std::vector<std::string> words;
        ASSERT_TRUE(split_words(line, words)) << line;
        ASSERT_EQ(words.size(), 5u) << line;
        EXPECT_EQ(words[1], value) << line;
        EXPECT_EQ(words[3], value) << line;
        // comment_start answers the line's length when there is no comment, so a # inside a value
        // must be written in a form that does not start one.
        EXPECT_EQ(comment_start(line), line.size()) << "no comment in " << line;
    }
    EXPECT_EQ(quote_word("3/14/1988"), "3/14/1988");  // a plain value stays plain
    EXPECT_EQ(quote_word("C:\\TABS.TXT"), "C:\\TABS.TXT");
    EXPECT_EQ(quote_word("a b"), "\"a b\"");
}

// Words as people (and earlier recordings) wrote them.
TEST(Words, HandWrittenWordsAndComments) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
        std::size_t comment;  // where the comment starts
    };
    // In the key case the two backslashes pair up into one, which leaves the # at index 6 bare,
    // and it starts a comment even without a blank before it. With a single backslash, as in a\#b,
    // the # belongs to the word.
    const Case cases[] = {
        {"print C:\\TABS.TXT --copies 2", {"print", "C:\\TABS.TXT", "--copies", "2"}, 99},
        {"--lpt1 \"pipe:lp -d \\\"office\\\"\"", {"--lpt1", "pipe:lp -d \"office\""}, 99},
        {"a\\ b c", {"a b", "c"}, 99},
        {"a # b", {"a"}, 2},
        {"\"a # b\" # c", {"a # b"}, 8},
        {"a\\#b", {"a#b"}, 99},
        {"key \\\\#", {"key", "\\"}, 6},
        {"x \"\" y", {"x", "", "y"}, 99},
        {"  \t ", {}, 99},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words;
        const std::string_view line(c.line);
        // The splitter gets only the part before the comment, so a caller has to cut the line with
        // comment_start first.
        const std::string_view before = line.substr(0, comment_start(line));
        ASSERT_TRUE(split_words(before, words)) << c.line;
        EXPECT_EQ(words, c.words) << c.line;
        // The 99 in the table is past the end of every line there and is cut down to the line's
        // length, meaning no comment.
        EXPECT_EQ(comment_start(line), std::min(c.comment, line.size())) << c.line;
    }
    std::vector<std::string> words;
    // An unclosed quote makes the split fail instead of ending the word at the end of the line.
    EXPECT_FALSE(split_words("--lpt1 \"pipe:lp", words));
}

// The whole text must be a number: a trailing blank or an empty text gives no value, and
// 9223372036854775808, one past INT64_MAX, is refused and does not wrap. A minus sign and the 0x
// prefix count only in the signed_or_hex form.
TEST(Words, NumbersAndTheirRanges) {
    struct Case {
        const char* text;
        NumberForm form;
        std::optional<int64_t> value;
    };
    const Case cases[] = {
        {"0", NumberForm::decimal, 0},
        {"32767", NumberForm::decimal, 32767},
        {"007", NumberForm::decimal, 7},
        {"9223372036854775807", NumberForm::decimal, INT64_MAX},
        {"9223372036854775808", NumberForm::decimal, std::nullopt},
        {"-1", NumberForm::decimal, std::nullopt},
        {"0x10", NumberForm::decimal, std::nullopt},
        {"1 ", NumberForm::decimal, std::nullopt},
        {"", NumberForm::decimal, std::nullopt},
        {"-1", NumberForm::signed_or_hex, -1},
        {"0x1C0D", NumberForm::signed_or_hex, 0x1C0D},
        {"-9223372036854775808", NumberForm::signed_or_hex, INT64_MIN},
        {"0x", NumberForm::signed_or_hex, std::nullopt},
        {"--1", NumberForm::signed_or_hex, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_integer(c.text, c.form), c.value) << c.text;

    std::string error;
    EXPECT_EQ(number_in_range("3", 1, 3, "the printer", error), 3);
    EXPECT_FALSE(number_in_range("0", 1, 32767, "copies", error));
    EXPECT_EQ(error, "copies is 1 to 32767, not \"0\"");
    // The message replaces the one about copies, and it leaves out the "not" part because there is
    // no text to quote.
    EXPECT_FALSE(number_in_range("", 1, 3, "the printer", error));
    EXPECT_EQ(error, "the printer is 1 to 3");
}

}  // namespace
