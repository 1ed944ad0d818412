// The spooler's window on the real desktop: a request from another application shows up in
// the list through the redraw the accessory sends itself, a click selects its line and
// "Delete Name" removes it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "accessory/forms/object_tree.h"
#include "accessory/spooler/spooler.h"
#include "frontends/print_service/print_requester.h"
#include "frontends/script/driver.h"
#include "frontends/session/session.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Drives the whole desktop with scripted input and checks the object tree as well as the queue.
// The two MEMO and PLAN files are written in the constructor body, so after the session has been
// built on the folder but before a test calls start().
class SpoolerWindow : public ::testing::Test {
  protected:
    SpoolerWindow() {
        std::ofstream(dir_ / "MEMO.TXT") << "memo\r\n";
        std::ofstream(dir_ / "PLAN.TXT") << "plan\r\n";
    }
    // Printers that stay off line: the jobs wait in the queue.
    static session::SessionOptions options(const fs::path& drive) {
        session::SessionOptions o;
        o.dos.drive_c = drive;
        // Output that did get through would be discarded; the tests look only at the queue and the
        // window.
        for (auto& port : o.printers.ports) port.sink = {host::SinkSpec::Kind::file, "/dev/null"};
        return o;
    }
    // Hands the session back so that it can wrap driver_'s initialiser: the ports are off line
    // before the driver exists, and no job can finish and leave the list during a test.
    session::Session& off_line(session::Session& s) {
        for (int n = 0; n < machine::printer::PORTS; ++n)
            s.printers().port(n).set_condition(machine::printer::Condition::off_line);
        return s;
    }
    void expect(const script::Outcome& outcome) { EXPECT_TRUE(outcome.ok) << outcome.error; }

    // Declaration order matters here: the folder must exist before the session takes it as drive
    // C:, and the session before the driver that refers to it. Destruction runs the other way
    // round.
    test_support::TempFolder temp_;
    fs::path dir_ = temp_.path();
    session::Session session_{options(dir_)};
    script::Driver driver_{off_line(session_)};
};

TEST_F(SpoolerWindow, RequestShowsSelectsAndDeletes) {
    driver_.start();
    expect(driver_.menu("Print Spooler"));
    // Object 15 is "Delete Name", disabled while the queue is empty.
    expect(driver_.expect_state("Print Spooler", 15, OS_DISABLED));
    print_service::PrintRequester sender(session_.desktop(), "sender");
    ASSERT_EQ(sender.send({"C:\\MEMO.TXT"}), "");
    ASSERT_EQ(sender.send({"C:\\PLAN.TXT"}), "");
    // Sending only posts the requests; the accessory needs machine time to queue them, answer and
    // redraw.
    expect(driver_.wait_ms(100));
    EXPECT_EQ(sender.take_replies(), 2);
    EXPECT_EQ(spool_count, 2);
    // Objects 2 and 3 are the first two list lines. A line has 14 characters: a space, the name
    // padded to 8, the dot, 3 for the extension and a space.
    expect(driver_.expect_text("Print Spooler", 2, " MEMO    .TXT "));
    expect(driver_.expect_text("Print Spooler", 3, " PLAN    .TXT "));
    expect(driver_.expect_state("Print Spooler", 15, 0));

    expect(driver_.click_object("Print Spooler", 3));
    expect(driver_.expect_state("Print Spooler", 3, OS_SELECTED));
    expect(driver_.click_object("Print Spooler", 15));
    expect(driver_.wait_ms(100));
    EXPECT_EQ(spool_count, 1);
    expect(driver_.expect_text("Print Spooler", 2, " MEMO    .TXT "));
    // With one job left the second line must lose both its text and its selection.
    expect(driver_.expect_text("Print Spooler", 3, ""));
    expect(driver_.expect_state("Print Spooler", 3, 0));
    expect(driver_.expect_faults(0));
}

// "Add Name..." through the desktop's own file selector and alerts.
TEST_F(SpoolerWindow, AddNameThroughTheFileSelector) {
    // The file has to exist, or the "unable" alert would come instead of the one about its type.
    std::ofstream(dir_ / "PIC.PIV") << "picture";
    driver_.start();
    expect(driver_.menu("Print Spooler"));
    expect(driver_.click_object("Print Spooler", 14));
    // The newline confirms the selector, as it does the alerts further down.
    expect(driver_.key("memo.txt\n"));
    expect(driver_.wait_ms(100));
    ASSERT_EQ(spool_count, 1);
    expect(driver_.expect_text("Print Spooler", 2, " MEMO    .TXT "));

    expect(driver_.click_object("Print Spooler", 14));
    expect(driver_.key("pic.piv\n"));
    expect(driver_.expect_seen("only able to"));
    expect(driver_.key("\n"));  // the alert's OK
    expect(driver_.click_object("Print Spooler", 14));
    expect(driver_.key("none.txt\n"));
    expect(driver_.expect_seen("unable"));
    expect(driver_.key("\n"));
    expect(driver_.wait_ms(100));
    // Still only MEMO.TXT: neither refused name was queued.
    EXPECT_EQ(spool_count, 1);
    expect(driver_.expect_faults(0));
}

// The runner's print command: the same request as `zol print`, from the script's own
// application.
TEST_F(SpoolerWindow, ScriptPrintCommand) {
    driver_.start();
    expect(driver_.menu("Print Spooler"));
    expect(driver_.print("C:\\PLAN.TXT --printer 2 --raw"));
    // Job numbers count from 1, so the first job is job 1 though its line is object 2.
    expect(driver_.expect_seen("print: C:\\PLAN.TXT queued as job 1"));
    expect(driver_.expect_text("Print Spooler", 2, " PLAN    .TXT "));
    EXPECT_FALSE(driver_.print("PLAN.TXT --copies 0").ok);
    const script::Outcome outside = driver_.print("/etc/hostname");
    EXPECT_FALSE(outside.ok);
    EXPECT_NE(outside.error.find("outside drive C:"), std::string::npos) << outside.error;
}

}  // namespace
