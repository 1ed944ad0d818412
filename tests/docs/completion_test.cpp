// The bash completion in a real bash: options, sink kinds, and cups: queues as the print
// service (a private cupsd) lists them.
#include <gmock/gmock.h>

#include <cstdio>
#include <string>

#include "tests/cups/private_cupsd.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
using ::testing::UnorderedElementsAre;

// What bash offers for `line` typed so far, one reply a line, as bash completes it: only the
// part of the word after its last colon is replaced.
std::vector<std::string> complete(const std::string& line) {
    const std::string command = "PATH='" + std::string(ZOL_BIN_DIR) +
                                "':\"$PATH\" bash --norc --noprofile -c '"
                                ". \"$0\"; COMP_LINE=\"$1\"; COMP_POINT=${#COMP_LINE}; _zol; "
                                "printf \"%s\\n\" \"${COMPREPLY[@]}\"' '" ZOL_COMPLETION "' '" +
                                line + "' 2>&1";
    std::vector<std::string> replies;
    FILE* bash = ::popen(command.c_str(), "r");
    if (!bash) return replies;
    char buffer[512];
    std::string out;
    while (std::fgets(buffer, sizeof buffer, bash)) out += buffer;
    ::pclose(bash);
    std::size_t from = 0;
    for (std::size_t end; (end = out.find('\n', from)) != std::string::npos; from = end + 1)
        if (end > from) replies.push_back(out.substr(from, end - from));
    return replies;
}

TEST(Completion, OptionsAndSinkKinds) {
    EXPECT_THAT(complete("zol --lp"),
                UnorderedElementsAre("--lpt1", "--lpt2", "--lpt3", "--lpt-speed", "--lpt-buffer",
                                     "--lpt-idle", "--lpt-timeout"));
    EXPECT_THAT(complete("zol --lpt2 "),
                UnorderedElementsAre("file:", "pipe:", "cups:", "pdf:", "none"));
    EXPECT_THAT(complete("zol --planes "), UnorderedElementsAre("1", "2", "4"));
    EXPECT_THAT(complete("zol print --c"), UnorderedElementsAre("--config", "--copies"));
    EXPECT_THAT(complete("zol pr"), ElementsAre("print"));
    EXPECT_THAT(complete("zol print " ZOL_BIN_DIR "/zol"), IsSupersetOf({ZOL_BIN_DIR "/zol"}));
}

TEST(Completion, CupsQueuesComeFromThePrintService) {
    cups_test::PrivateCupsd cupsd;
    ASSERT_EQ(cupsd.start(), "");
    cupsd.run("lpadmin -p office -E -v file:/dev/null");
    EXPECT_THAT(complete("zol --lpt1 cups:"), UnorderedElementsAre("cap", "office"));
    EXPECT_THAT(complete("zol --lpt1 cups:of"), ElementsAre("office"));
    cupsd.stop();
    EXPECT_THAT(complete("zol --lpt1 cups:"), ElementsAre()) << "no service, no queues";
}

}  // namespace
