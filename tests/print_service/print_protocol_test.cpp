// The bytes between `zol print` and the desktop: what each side accepts, what it refuses and
// why, and that a request read in pieces is complete only once all of it has come.
#include <gtest/gtest.h>

#include <string>

#include "frontends/print_service/print_protocol.h"

namespace print_service {
namespace {

using namespace std::string_literals;

// Raw is on, and the printer and copies are not the first printer and a single copy, so a field
// lost in encoding or decoding shows up when the two requests are compared. The id uses a digit, a
// letter, a hyphen and an underscore.
PrintArgs some_request() {
    PrintArgs a;
    a.id = "0f3a-run_7";
    a.file = "C:\\DOCS\\MEMO.TXT";
    a.cwd = "/home/user/letters";
    a.printer = 2;
    a.copies = 3;
    a.raw = true;
    return a;
}

// The request's fields with one of them replaced (or, for an empty replacement, left out).
std::string fields_with(const std::string& key, const std::string& field) {
    const std::string keys[] = {"id=x1",    "file=A.TXT", "cwd=/",   "printer=1",
                                "copies=1", "raw=0",      "delete=0"};
    // The s suffix matters: without it the text would end at the \0 and the version would lose its
    // terminator.
    std::string out = "zol-print 2\0"s;
    for (const std::string& k : keys) {
        // The comparison includes the equals sign, so a key matches only a whole field name:
        // "raw=0" is cut to "raw=" and compared with key + "=". An empty replacement is skipped
        // altogether, because an empty field marks the end of the request.
        const std::string here = k.substr(0, k.find('=') + 1) == key + "=" ? field : k;
        if (!here.empty()) out += here + '\0';
    }
    // This second zero byte after the last field's own is the empty field that ends the request.
    // Without it the decoder would go on waiting for more.
    return out + '\0';
}

TEST(PrintProtocol, RequestsGoThereAndBack) {
    const PrintArgs sent = some_request();
    const std::string bytes = encode_request(sent);
    PrintArgs got;
    std::string error;
    ASSERT_EQ(decode_request(bytes, got, error), Decoded::complete) << error;
    EXPECT_EQ(got, sent);
    // Every piece short of the whole is incomplete, never read as a request.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_EQ(decode_request(bytes.substr(0, n), got, error), Decoded::incomplete)
            << n << " bytes: " << error;
    // Fields in another order are the same request.
    ASSERT_EQ(
        decode_request("zol-print 2\0delete=0\0raw=0\0copies=1\0printer=1\0cwd=\0file=A\0id=z\0\0"s,
                       got, error),
        Decoded::complete)
        << error;
    EXPECT_EQ(got.file, "A");
    // An empty cwd is accepted as long as the field is there; leaving the field out is an error,
    // as the cases below show.
    EXPECT_EQ(got.cwd, "");
}

TEST(PrintProtocol, BadRequestsAreRefusedWithTheReason) {
    struct Case {
        std::string bytes;
        const char* says;
    };
    // An octal escape takes at most three digits, so "\0001" is a zero byte and then the character
    // 1. "zol-print 3" is refused at once, without waiting for the rest, while a piece of a
    // version 2 request is only incomplete. Numbers must be in plain form, so "01" fails although
    // its value is in range. Replacing raw by "raw=0\0raw=1" puts the field in twice, and
    // "colour=1" in its place is reported as unknown, not as a missing raw.
    const Case cases[] = {
        {"zol-print 1\0C:\\A.TXT\0/\0000\0001\0000\0000\0"s,
         "version 1 and this desktop version 2"},
        {"zol-print 3"s, "version 3"},
        {"GET / HTTP/1.0\r\n"s, "not a zol print request"},
        {fields_with("printer", "printer=4"), "printer must be 1, 2 or 3"},
        {fields_with("printer", "printer=01"), "printer must be 1, 2 or 3"},
        {fields_with("copies", "copies=0"), "copies must be 1 to 32767"},
        {fields_with("copies", "copies=32768"), "copies must be 1 to 32767"},
        {fields_with("copies", "copies=-1"), "copies must be 1 to 32767"},
        {fields_with("raw", "raw=yes"), "raw must be 0 or 1"},
        {fields_with("delete", "delete=2"), "delete must be 0 or 1"},
        {fields_with("id", "id=a b"), "request id"},
        {fields_with("id", "id=" + std::string(65, 'a')), "request id"},
        {fields_with("file", "file="), "no file given"},
        {fields_with("cwd", ""), "the field cwd is missing"},
        {fields_with("raw", "raw=0\0raw=1"s), "given twice"},
        {fields_with("raw", "colour=1"), "unknown field \"colour\""},
        {fields_with("raw", "raw"), "unknown field \"raw\""},
        {fields_with("raw", "raw=0") + "more", "bytes follow the request"},
        {fields_with("cwd", "cwd=" + std::string(REQUEST_MAX, 'x')), "longer than 8192"},
    };
    for (const Case& c : cases) {
        PrintArgs got;
        std::string error;
        EXPECT_EQ(decode_request(c.bytes, got, error), Decoded::bad) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.says << ": " << error;
    }
}

TEST(PrintProtocol, GreetingNamesTheVersionAndThePorts) {
    const PortKinds sent = {"file", "none", "pipe"};
    const std::string line = encode_greeting(sent);
    EXPECT_EQ(line, "zol-print 2 LPT1=file LPT2=none LPT3=pipe\n");
    PortKinds got;
    std::string error;
    // decode_greeting takes the line without its line end, so the last character is cut off first.
    ASSERT_TRUE(decode_greeting(line.substr(0, line.size() - 1), got, error)) << error;
    EXPECT_EQ(got, sent);
    // A kind the client could not read goes out as "unknown": the greeting always decodes.
    const std::string odd = encode_greeting({"Lpt", "", std::string(17, 'a')});
    // The three kinds fail in different ways: a capital letter, no text at all, and 17 characters.
    EXPECT_EQ(odd, "zol-print 2 LPT1=unknown LPT2=unknown LPT3=unknown\n");
    EXPECT_TRUE(decode_greeting(odd.substr(0, odd.size() - 1), got, error)) << error;
    struct Case {
        const char* line;
        const char* says;
    };
    // "zol-print 22" begins like version 2, so the version has to be compared as a whole number
    // and not as a prefix. The ports must be exactly the three: one too few and one too many are
    // both refused, and so is a kind in capitals.
    const Case cases[] = {
        {"zol-print 3 LPT1=file LPT2=none LPT3=pipe", "desktop speaks zol print version 3"},
        {"zol-print 22 LPT1=file LPT2=none LPT3=pipe", "version 22"},
        {"OK C:\\A.TXT", "not a zol desktop"},
        {"zol-print 2 LPT1=file LPT2=none", "does not name its ports"},
        {"zol-print 2 LPT1=file LPT2=NONE LPT3=pipe", "no known kind"},
        {"zol-print 2 LPT1=file LPT2=none LPT3=pipe LPT4=file", "goes on after its ports"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(decode_greeting(c.line, got, error)) << c.line;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << ": " << error;
    }
}

TEST(PrintProtocol, AnswersAreOneLineOfAKnownState) {
    // A queued answer carries a job number, here 12. Waiting takes 0 as well, while sent and
    // refused have 0 there.
    const Answer answers[] = {{Answer::State::queued, 12, "C:\\A.TXT"},
                              {Answer::State::waiting, 1, "C:\\B.TXT"},
                              {Answer::State::waiting, 0, "C:\\B.TXT"},  // for the desktop
                              {Answer::State::sent, 0, "C:\\C.TXT"},
                              {Answer::State::refused, 0, "C:\\D.TXT does not exist"}};
    for (const Answer& a : answers) {
        const std::string line = encode_answer(a);
        ASSERT_EQ(line.back(), '\n');
        Answer got;
        ASSERT_TRUE(decode_answer(line.substr(0, line.size() - 1), got)) << line;
        // Number and text have to survive as well as the state, so the whole answer is compared.
        EXPECT_EQ(got, a);
    }
    // A reason with a line end in it cannot break the line.
    EXPECT_EQ(encode_answer({Answer::State::refused, 0, "a\nb"}), "REFUSED 0 a?b\n");
    Answer got;
    // In order: an unknown state, a queued job without a real number, a letter after the digits, a
    // waiting number out of range, a refusal with a number other than 0, no text after the number,
    // and a control character in the text.
    for (const char* bad : {"OK C:\\A.TXT", "QUEUED 0 C:\\A.TXT", "QUEUED 13x C:\\A.TXT",
                            "WAITING 10000 C:\\A.TXT", "REFUSED 3 why", "SENT 0", "QUEUED 1 a\tb"})
        EXPECT_FALSE(decode_answer(bad, got)) << bad;
}

}  // namespace
}  // namespace print_service
