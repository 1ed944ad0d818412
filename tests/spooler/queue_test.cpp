// The queue, its list lines and buttons, and print requests: what is queued, what is refused,
// and that every sender is answered.
#include "accessory/forms/desk.h"
#include "accessory/platform/app_types.h"
#include "accessory/spooler/spool_internal.h"
#include "accessory/spooler/spooler.h"
#include "frontends/session/print_queue.h"
#include "tests/spooler/spool_fixture.h"

namespace spool_test {
namespace {

using QueueTest = SpoolTest;

TEST_F(QueueTest, StartsEmptyOnTheCurrentDrive) {
    EXPECT_EQ(spool_count, 0);
    EXPECT_STREQ(select_path, "C:*.*");
    EXPECT_EQ(state(SPOOL_ADD), 0);
    EXPECT_EQ(state(SPOOL_DELETE), OS_DISABLED);
    for (int k = 0; k < 12; ++k) EXPECT_EQ(line(k), "");
    EXPECT_EQ(spool_form[SPOOL_ROOT].width, 20 * 8);      // fixed up to pixels
    EXPECT_EQ(spool_form[SPOOL_ROOT].spec, 0x00000175u);  // four planes: the eight-colour set
}

struct LineCase {
    const char* path;
    const char* shown;
};

// At most 8 name and 3 extension characters, so no name ever runs into the next line.
TEST_F(QueueTest, ListLinesShowTheNameInItsColumns) {
    const LineCase cases[] = {
        {"D:\\LETTERS\\MEMO.TXT", " MEMO    .TXT "},
        {"C:README", " README       "},
        {"C:\\REPORTS\\QUARTERLY.TEXT", " QUARTERL.TEX "},
        {"NOSEPARATORSATALL.DOCUMENT", " NOSEPARA.DOC "},
        {"C:\\A\\B.C.D", " B       .C.D "},
        {"C:\\DIR.X\\FILE", " FILE         "},
    };
    for (const auto& c : cases) request(c.path);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(line(k), cases[k].shown) << cases[k].path;
    for (int k = 0; k < 12; ++k) EXPECT_LE(line(k).size(), 14u);
}

TEST_F(QueueTest, RequestOptionsChoosePrinterAndFormat) {
    struct Case {
        int options;
        uint16_t printer;
        int16_t format;
    };
    const Case cases[] = {{0x0101, 1, 0}, {3, 0, 1}, {0x0100, 0, 0}, {2, 2, 1}, {0x7e02, 2, 1}};
    for (const auto& c : cases) request("C:\\X.TXT", 1, 0, c.options);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(spool_printer[k], cases[k].printer) << k;
        EXPECT_EQ(spool_format[k], cases[k].format) << k;
    }
}

static_assert(offsetof(PrintState, bytes_left) == session::PRINT_STATE_BYTES_LEFT);
static_assert(offsetof(PrintState, position_low) == session::PRINT_STATE_POSITION);
static_assert(offsetof(PrintState, position_high) == session::PRINT_STATE_POSITION + 2);

// The host reads the queue only through what the accessory exports, and reads it as the
// spooler holds it: every job's fields, how far the one printing got, the jobs printed.
TEST_F(QueueTest, TheHostReadsTheQueueAsTheSpoolerHoldsIt) {
    world().files["C:\\LONG.TXT"] = std::string(3000, 'x');
    world().files["C:\\DOCS\\B.TXT"] = "b";
    const session::PrintQueueView view(machine());
    request("C:\\LONG.TXT", 2, 1, 0x0102);
    request("C:\\DOCS\\B.TXT", 1, 0, 1);
    for (int i = 0; i < 10; ++i) spool_print_step();  // 80 characters
    ASSERT_EQ(view.count(), 2);
    const auto jobs = view.jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].dos_path, "C:\\LONG.TXT");
    EXPECT_EQ(jobs[0].copies, 2);
    EXPECT_TRUE(jobs[0].delete_after);
    EXPECT_TRUE(jobs[0].raw);
    EXPECT_EQ(jobs[0].printer, 2);
    EXPECT_EQ(jobs[1].dos_path, "C:\\DOCS\\B.TXT");
    EXPECT_FALSE(jobs[1].raw);
    EXPECT_EQ(jobs[1].printer, 1);
    EXPECT_EQ(jobs[0].buffer, spool_path[0]);
    EXPECT_EQ(view.printed_bytes(), 80u);
    EXPECT_EQ(view.printed_jobs(), 0);
    ASSERT_TRUE(print_all());
    EXPECT_EQ(view.count(), 0);
    EXPECT_EQ(view.printed_jobs(), 2);
}

TEST_F(QueueTest, PathsThatCannotBeQueuedAreRefused) {
    request("", 1, 0, 0, 0);
    request(std::string(72, 'A'));                 // one too long for a path buffer
    request("C:\\X.TXT", 1, 0, 0, -5);             // a length word that reads as 65531
    request(std::string("\0ABC", 4), 1, 0, 0, 4);  // empty as a text
    EXPECT_EQ(spool_count, 0);
    for (const auto& buffer : spool_paths) EXPECT_EQ(buffer[0], 0);
    request("C:\\" + std::string(68, 'B'));  // 71 characters fit
    ASSERT_EQ(spool_count, 1);
    EXPECT_EQ(queue()[0].size(), 71u);
}

// A freed buffer keeps its old text; the new path ends at its own length.
TEST_F(QueueTest, ReusedPathBufferHoldsOnlyTheNewPath) {
    world().ports[0].offline_at = 0;
    world().ports[0].offline_polls = 1'000'000;
    request("C:\\DOCS\\REPORT.TXT");
    spool_remove(0);
    put_path(0, "C:\\A.TXTGARBAGE");
    request("C:\\A.TXTGARBAGE", 1, 0, 0, 8);
    ASSERT_EQ(queue().size(), 1u);
    EXPECT_EQ(queue()[0], "C:\\A.TXT");
}

TEST_F(QueueTest, ButtonsFollowTheQueue) {
    world().ports[0].offline_at = 0;
    world().ports[0].offline_polls = 1'000'000;
    for (int i = 0; i < 11; ++i) request("C:\\F.TXT");
    EXPECT_EQ(state(SPOOL_ADD), 0);
    EXPECT_EQ(state(SPOOL_DELETE), 0);
    request("C:\\F.TXT");
    EXPECT_EQ(state(SPOOL_ADD), OS_DISABLED);
    spool_remove(5);
    EXPECT_EQ(state(SPOOL_ADD), 0);
    while (spool_count > 0) spool_remove(0);
    EXPECT_EQ(state(SPOOL_DELETE), OS_DISABLED);
}

TEST_F(QueueTest, ThirteenthRequestIsDroppedButAnswered) {
    world().ports[0].offline_at = 0;  // nothing finishes meanwhile
    world().ports[0].offline_polls = 1'000'000;
    for (int i = 0; i < 13; ++i) {
        world().files["C:\\J" + std::to_string(i) + ".TXT"] = "x";
        send_request(0, "C:\\J" + std::to_string(i) + ".TXT");
        turns().run_for_ms(10);
    }
    EXPECT_EQ(spool_count, 12);
    EXPECT_EQ(queue().back(), "C:\\J11.TXT");
    EXPECT_EQ(state(SPOOL_ADD), OS_DISABLED);
    const auto got = replies(0);
    ASSERT_EQ(got.size(), 13u);
    for (const auto& m : got) {
        EXPECT_EQ(m.words[0], MSG_PRINT_ACK);
        EXPECT_EQ(m.words[1], desk().guest()->id);
        for (int w = 2; w < 8; ++w) EXPECT_EQ(m.words[w], 0);
    }
}

TEST_F(QueueTest, TwoSendersEachGetTheirReply) {
    world().files["C:\\A.TXT"] = "a";
    world().files["C:\\B.TXT"] = "b";
    send_request(0, "C:\\A.TXT");
    send_request(1, "C:\\B.TXT", 1, 0, 0x0100);
    ASSERT_TRUE(run_until_idle());
    EXPECT_EQ(replies(0).size(), 1u);
    EXPECT_EQ(replies(1).size(), 1u);
    EXPECT_EQ(world().ports[0].accepted, "a\fb");
}

TEST_F(QueueTest, RefusedRequestIsStillAnswered) {
    sender(0);
    desktop::Message m;
    m.words = {MSG_PRINT_FILE, sender(0).id, 0, 0, 0x10, 0x3000, 1, 0};  // empty path
    desk().send(sender(0).id, desk().guest()->id, m);
    turns().run_for_ms(10);
    EXPECT_EQ(spool_count, 0);
    EXPECT_EQ(replies(0).size(), 1u);
}

// While the window is open every change asks for a redraw of the list by a message the
// accessory sends itself.
TEST_F(QueueTest, ListChangesSendARedrawToItself) {
    world().ports[0].offline_at = 0;
    world().ports[0].offline_polls = 1'000'000;
    spool_window = 7;
    desk().guest()->messages.clear();
    request("C:\\A.TXT");
    const auto& q = desk().guest()->messages;
    ASSERT_EQ(q.size(), 2u);  // the list's, then "Delete Name"'s
    const auto& m = q.front();
    const auto list = spool_object_rect(SPOOL_LIST);
    EXPECT_EQ(q.back().words[5], spool_object_rect(SPOOL_DELETE).y);
    EXPECT_EQ(m.words[0], MSG_REDRAW);
    EXPECT_EQ(m.words[1], app_id);
    EXPECT_EQ(m.words[3], 7);
    EXPECT_EQ(m.words[4], list.x);
    EXPECT_EQ(m.words[5], list.y);
    EXPECT_EQ(m.words[6], 16 * 8);
    EXPECT_EQ(m.words[7], 12 * 16);
}

}  // namespace
}  // namespace spool_test
