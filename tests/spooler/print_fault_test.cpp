// Printing when things go wrong: a printer that goes off line, times out or stays busy, a
// form feed it keeps refusing, a file that cannot be read to its end, and deletion after
// printing only of what was printed whole.
#include <string>

#include "accessory/forms/object_tree.h"
#include "accessory/spooler/spool_internal.h"
#include "accessory/spooler/spooler.h"
#include "tests/spooler/spool_fixture.h"

namespace spool_test {
namespace {

using PrintFault = SpoolTest;

// Numbered lines, each starting with a tab after a carriage return.
std::string numbered_lines(int n, std::string& printed) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        const std::string number = std::to_string(1000 + i);
        text += "\t" + number + "\r\n";
        printed += "        " + number + "\r\n";
    }
    printed += "\f";
    return text;
}

TEST_F(PrintFault, PrinterOffLineMidJobLosesAndDoublesNothing) {
    std::string printed;
    world().files["C:\\LONG.TXT"] = numbered_lines(600, printed);  // four blocks and more
    Port& port = world().ports[0];
    port.offline_at = 1500;  // in the second block, inside a tab's spaces
    port.offline_polls = 500;
    port.time_out_at = 5000;  // and one print call that times out
    send_request(0, "C:\\LONG.TXT");
    ASSERT_TRUE(run_until_idle());
    EXPECT_EQ(port.accepted, printed);
    EXPECT_EQ(port.offline_polls, 0);  // it was off line all the while
}

TEST_F(PrintFault, BusyPrinterGetsEveryEndOfJobFormFeed) {
    world().files["C:\\X.TXT"] = "x";
    world().files["C:\\Y.TXT"] = "y";
    world().ports[0].busy_every = 13;  // refuses twelve status calls in a row
    request("C:\\X.TXT");
    request("C:\\Y.TXT");
    ASSERT_TRUE(print_all());
    EXPECT_EQ(world().ports[0].accepted, "x\fy\f");
}

// Deleting the unformatted job being printed ejects its page; a printer that refuses the form
// feed eight times is still owed it, and gets it before the next job's first byte.
TEST_F(PrintFault, RefusedEjectIsOwedUntilThePrinterTakesIt) {
    world().files["C:\\RAW.TXT"] = std::string(100, 'a');
    world().files["C:\\NEXT.TXT"] = "bbb";
    request("C:\\RAW.TXT", 1, 0, 0x0100);
    request("C:\\NEXT.TXT");
    for (int i = 0; i < 5; ++i) spool_print_step();  // 40 characters of the block read at once
    ASSERT_EQ(world().ports[0].accepted, std::string(40, 'a'));
    world().ports[0].offline_at = 40;
    world().ports[0].offline_polls = 20;
    spool_form[SPOOL_FIRST_LINE].state = OS_SELECTED;
    spool_button(SPOOL_DELETE);
    EXPECT_EQ(queue(), std::vector<std::string>{"C:\\NEXT.TXT"});
    ASSERT_TRUE(print_all());
    EXPECT_EQ(world().ports[0].accepted, std::string(40, 'a') + "\fbbb\f");
}

// The last job taken away while its printer is off line: the form feed that ejects its page
// is owed with the queue empty. The loop goes on polling until the printer takes it, so the
// page comes out right after its text, and then waits a minute at a time again.
TEST_F(PrintFault, FormFeedOwedWhenTheQueueEmptiesComesOutAtOnce) {
    world().files["C:\\LAST.TXT"] = std::string(100, 'z');
    Port& port = world().ports[0];
    port.offline_at = 40;
    port.offline_polls = 200;
    send_request(0, "C:\\LAST.TXT");
    for (int ms = 0; ms < 1000 && port.accepted.size() < 40; ++ms) turns().run_for_ms(1);
    ASSERT_EQ(port.accepted, std::string(40, 'z'));
    spool_form[SPOOL_FIRST_LINE].state = OS_SELECTED;
    spool_button(SPOOL_DELETE);
    ASSERT_EQ(spool_count, 0);
    ASSERT_EQ(spool_ff_pending[0], 1);
    turns().run_for_ms(1000);
    EXPECT_EQ(port.accepted, std::string(40, 'z') + "\f");
    EXPECT_EQ(spool_ff_pending[0], 0);
    const uint64_t switches = machine().switches();
    turns().run_for_ms(3 * 60'000);
    EXPECT_LE(machine().switches() - switches, 4u);  // one wake-up a minute
}

// A form feed in the file that the printer refused is not taken as printed: removing the job
// then still ejects the page.
TEST_F(PrintFault, RefusedFormFeedDoesNotCountAsPrinted) {
    world().files["C:\\PAGE.TXT"] = "page\f";
    world().files["C:\\N.TXT"] = "n";
    world().ports[0].offline_at = 4;
    world().ports[0].offline_polls = 40;
    request("C:\\PAGE.TXT");
    request("C:\\N.TXT");
    for (int i = 0; i < 5; ++i) spool_print_step();
    ASSERT_EQ(world().ports[0].accepted, "page");
    spool_form[SPOOL_FIRST_LINE].state = OS_SELECTED;
    spool_button(SPOOL_DELETE);
    ASSERT_TRUE(print_all());
    EXPECT_EQ(world().ports[0].accepted, "page\fn\f");
}

TEST_F(PrintFault, ReadErrorEndsTheJobAndKeepsTheFile) {
    std::string printed;
    world().files["C:\\BIG.TXT"] = numbered_lines(400, printed);
    world().fail_read = 2;  // the second block's read
    request("C:\\BIG.TXT", 1, 1);
    ASSERT_TRUE(print_all());
    const std::string& file = world().files["C:\\BIG.TXT"];
    std::string first_block;
    for (std::size_t i = 0; i < 2048; ++i) {
        if (file[i] == '\t')
            first_block += "        ";
        else
            first_block += file[i];
    }
    EXPECT_EQ(world().ports[0].accepted, first_block + "\f");  // nothing stale after it
    EXPECT_TRUE(world().files.contains("C:\\BIG.TXT"));
    EXPECT_TRUE(world().deleted.empty());
}

TEST_F(PrintFault, FileGoneMidJobEndsAfterWhatWasReadAndIsNotDeleted) {
    world().files["C:\\GONE.TXT"] = std::string(3000, 'g');
    request("C:\\GONE.TXT", 1, 1);
    world().files.erase("C:\\GONE.TXT");
    ASSERT_TRUE(print_all());
    EXPECT_EQ(world().ports[0].accepted, std::string(2048, 'g') + "\f");
    EXPECT_TRUE(world().deleted.empty());
}

TEST_F(PrintFault, DeleteAfterPrintingComesAfterTheLastCopy) {
    world().files["C:\\TWICE.TXT"] = "t\r\n";
    request("C:\\TWICE.TXT", 2, 1);
    for (int i = 0; i < 6 && world().ports[0].accepted.size() < 6; ++i)
        if (spool_print_step() == 0) spool_next_file();
    EXPECT_EQ(world().ports[0].accepted, "t\r\nt\r\n");  // both copies, no form feed between
    EXPECT_TRUE(world().deleted.empty());
    ASSERT_TRUE(print_all());
    EXPECT_EQ(world().ports[0].accepted, "t\r\nt\r\n\f");
    EXPECT_EQ(world().deleted, std::vector<std::string>{"C:\\TWICE.TXT"});
}

TEST_F(PrintFault, NoCopiesAskedForPrintsOnce) {
    world().files["C:\\ONCE.TXT"] = "o";
    request("C:\\ONCE.TXT", 0);
    ASSERT_TRUE(print_all(10'000));
    EXPECT_EQ(world().ports[0].accepted, "o\f");
}

TEST_F(PrintFault, EachJobGoesToItsOwnPrinter) {
    world().files["C:\\A.TXT"] = "a";
    world().files["C:\\B.TXT"] = "b";
    request("C:\\A.TXT", 1, 0, 2);
    request("C:\\B.TXT", 1, 0, 0x0101);
    ASSERT_TRUE(print_all());
    EXPECT_EQ(world().ports[2].accepted, "a\f");
    EXPECT_EQ(world().ports[1].accepted, "b");
    EXPECT_EQ(world().ports[0].accepted, "");
}

// A form feed that LPT3 owes while it is off line does not hold up a job on LPT1.
TEST_F(PrintFault, FormFeedOwedElsewhereDoesNotHoldUpTheJob) {
    world().files["C:\\RAW.TXT"] = std::string(100, 'r');
    world().files["C:\\NEXT.TXT"] = "next";
    request("C:\\RAW.TXT", 1, 0, 0x0102);
    request("C:\\NEXT.TXT");
    for (int i = 0; i < 2; ++i) spool_print_step();
    world().ports[2].offline_at = 16;
    world().ports[2].offline_polls = 1'000'000;
    spool_form[SPOOL_FIRST_LINE].state = OS_SELECTED;
    spool_button(SPOOL_DELETE);
    EXPECT_EQ(spool_ff_pending[2], 1);
    ASSERT_TRUE(print_all(100));
    EXPECT_EQ(world().ports[0].accepted, "next\f");
    EXPECT_EQ(world().ports[2].accepted, std::string(16, 'r'));
    world().ports[2].offline_polls = 0;  // back on line: paid at the next job's first step
    world().files["C:\\LAST.TXT"] = "last";
    request("C:\\LAST.TXT");
    ASSERT_TRUE(print_all(100));
    EXPECT_EQ(world().ports[2].accepted, std::string(16, 'r') + "\f");
}

// Each printer's last character is its own: LPT3 taking the form feed it owed does not make
// LPT1's page count as ejected.
TEST_F(PrintFault, FormFeedPaidElsewhereDoesNotSkipThisEject) {
    world().files["C:\\RAW.TXT"] = std::string(100, 'r');
    world().files["C:\\NEXT.TXT"] = "next";
    request("C:\\RAW.TXT", 1, 0, 0x0102);
    request("C:\\NEXT.TXT");
    for (int i = 0; i < 2; ++i) spool_print_step();
    world().ports[2].offline_at = 16;
    world().ports[2].offline_polls = 9;  // the eight tries at the removal, then NEXT's first step
    spool_form[SPOOL_FIRST_LINE].state = OS_SELECTED;
    spool_button(SPOOL_DELETE);
    ASSERT_TRUE(print_all(100));
    EXPECT_EQ(world().ports[2].accepted, std::string(16, 'r') + "\f");
    EXPECT_EQ(world().ports[0].accepted, "next\f");
}

}  // namespace
}  // namespace spool_test
