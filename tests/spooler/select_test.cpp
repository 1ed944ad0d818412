// Selection by click, shift-click and rubber band, "Delete Name" and "Add Name..." with its two
// alerts.
#include <string>

#include "accessory/forms/object_tree.h"
#include "accessory/spooler/spool_internal.h"
#include "accessory/spooler/spooler.h"
#include "tests/spooler/spool_fixture.h"

namespace spool_test {
namespace {

constexpr uint16_t SHIFT = 0x0001;

class SelectTest : public SpoolTest {
  protected:
    // Five jobs on a printer that stays off line, so the queue holds still.
    void five_jobs() {
        world().ports[0].offline_at = 0;
        world().ports[0].offline_polls = 1'000'000;
        for (int k = 0; k < 5; ++k) request("C:\\JOB" + std::to_string(k) + ".TXT");
    }
    void click(int object, uint16_t shift = 0) {
        const auto [x, y] = centre(object);
        desk().input().set_mouse_buttons(0);  // released by the time the accessory looks again
        spool_list_click(x, y, 1, static_cast<int16_t>(shift));
    }
    std::string selected() const {  // one character per line: * selected, . not
        std::string s;
        for (int k = 0; k < 12; ++k) s += (state(SPOOL_FIRST_LINE + k) & OS_SELECTED) ? '*' : '.';
        return s;
    }
};

TEST_F(SelectTest, ClickShiftClickAndBackground) {
    five_jobs();
    click(SPOOL_FIRST_LINE + 1);
    EXPECT_EQ(selected(), ".*..........");
    click(SPOOL_FIRST_LINE + 3);
    EXPECT_EQ(selected(), "...*........");
    click(SPOOL_FIRST_LINE + 3);  // already selected: stays, others untouched
    EXPECT_EQ(selected(), "...*........");
    click(SPOOL_FIRST_LINE + 0, SHIFT);
    click(SPOOL_FIRST_LINE + 4, SHIFT);
    EXPECT_EQ(selected(), "*..**.......");
    click(SPOOL_FIRST_LINE + 3, SHIFT);  // toggles it alone
    EXPECT_EQ(selected(), "*...*.......");
    click(SPOOL_FIRST_LINE + 8);  // an empty line unselects all
    EXPECT_EQ(selected(), "............");
    click(SPOOL_FIRST_LINE + 2);
    click(SPOOL_ROOT);
    EXPECT_EQ(selected(), "............");
    EXPECT_TRUE(answers().rubber_starts.empty());
    EXPECT_FALSE(answers().changes.empty());  // each change was drawn by the desktop
}

TEST_F(SelectTest, RubberBandFromTheBackgroundAddsTouchedLines) {
    five_jobs();
    click(SPOOL_FIRST_LINE + 0);
    const Rect list = spool_object_rect(SPOOL_LIST);
    const Rect line2 = spool_object_rect(SPOOL_FIRST_LINE + 2);
    const Rect line6 = spool_object_rect(SPOOL_FIRST_LINE + 6);
    // Pressed left of the list, beside line 2, and dragged down to line 6.
    const int16_t x = static_cast<int16_t>(list.x - 4), y = static_cast<int16_t>(line2.y + 2);
    desk().input().move_mouse(x, y);
    desk().input().set_mouse_buttons(1);
    answers().rubber_w = 40;
    answers().rubber_h = static_cast<int16_t>(line6.y + 4 - y);
    spool_list_click(x, y, 1, 0);
    ASSERT_EQ(answers().rubber_starts.size(), 1u);
    EXPECT_EQ(answers().rubber_starts[0], std::make_pair(x, y));
    EXPECT_EQ(selected(), "..***.......");  // the background click cleared line 0 first;
                                            // lines 5 and 6 have no job
    // Pressed on a line and held there: no rubber box.
    const auto [lx, ly] = centre(SPOOL_FIRST_LINE + 1);
    desk().input().move_mouse(lx, ly);
    spool_list_click(lx, ly, 1, SHIFT);
    EXPECT_EQ(answers().rubber_starts.size(), 1u);
    EXPECT_EQ(selected(), ".****.......");
}

TEST_F(SelectTest, DeleteNameRemovesTheSelectedJobsOnly) {
    five_jobs();
    world().ports[0].offline_polls = 0;  // on line
    for (int i = 0; i < 3; ++i) spool_print_step();
    const std::string before = world().ports[0].accepted;
    click(SPOOL_FIRST_LINE + 1);
    click(SPOOL_FIRST_LINE + 3, SHIFT);
    spool_button(SPOOL_DELETE);
    EXPECT_EQ(queue(), (std::vector<std::string>{"C:\\JOB0.TXT", "C:\\JOB2.TXT", "C:\\JOB4.TXT"}));
    EXPECT_EQ(selected(), "............");
    EXPECT_EQ(line(1), " JOB2    .TXT ");
    EXPECT_EQ(world().ports[0].accepted, before);  // job 0 goes on undisturbed, no form feed
    EXPECT_EQ(print_state.at_end, 1);              // JOB0.TXT does not exist: one short block
}

// The job being printed stops at once, its page is ejected once, and the next job starts from
// its first byte. A job taken away that was queued with delete has its file deleted at once,
// printed or not: the sender left the file to the spooler to dispose of.
TEST_F(SelectTest, DeletingThePrintingJobStopsEjectsAndStartsTheNext) {
    world().files["C:\\FIRST.TXT"] = std::string(500, 'f');
    world().files["C:\\QUEUED.TXT"] = "queued";
    world().files["C:\\KEPT.TXT"] = "kept";
    world().files["C:\\SECOND.TXT"] = "second";
    world().files["C:\\GONE.TXT"] = "gone";
    request("C:\\FIRST.TXT", 1, 1, 0x0100);
    request("C:\\QUEUED.TXT", 1, 1, 0);
    request("C:\\KEPT.TXT", 1, 0, 0);
    request("C:\\SECOND.TXT", 1, 0, 0);
    request("C:\\GONE.TXT", 1, 1, 0);
    for (int i = 0; i < 4; ++i) spool_print_step();
    click(SPOOL_FIRST_LINE + 0);
    click(SPOOL_FIRST_LINE + 1, SHIFT);
    click(SPOOL_FIRST_LINE + 2, SHIFT);
    spool_button(SPOOL_DELETE);
    EXPECT_EQ(world().deleted, (std::vector<std::string>{"C:\\FIRST.TXT", "C:\\QUEUED.TXT"}));
    ASSERT_TRUE(print_all());
    EXPECT_EQ(world().ports[0].accepted, std::string(32, 'f') + "\fsecond\fgone\f");
    EXPECT_EQ(world().deleted,
              (std::vector<std::string>{"C:\\FIRST.TXT", "C:\\QUEUED.TXT", "C:\\GONE.TXT"}));
}

// Two selected jobs at the top: the unformatted job being printed still gets its eject, even
// though the formatted job removed after it moved into position 0.
TEST_F(SelectTest, LaterSelectedJobDoesNotCancelTheEject) {
    world().files["C:\\RAW.TXT"] = std::string(100, 'r');
    world().files["C:\\FMT.TXT"] = "never";
    world().files["C:\\LAST.TXT"] = "last";
    request("C:\\RAW.TXT", 1, 0, 0x0100);
    request("C:\\FMT.TXT");
    request("C:\\LAST.TXT", 1, 0, 0x0100);
    for (int i = 0; i < 2; ++i) spool_print_step();
    world().ports[0].offline_at = 16;  // refuses the ejects tried while removing
    world().ports[0].offline_polls = 100;
    click(SPOOL_FIRST_LINE + 0);
    click(SPOOL_FIRST_LINE + 1, SHIFT);
    spool_button(SPOOL_DELETE);
    EXPECT_EQ(queue(), std::vector<std::string>{"C:\\LAST.TXT"});
    ASSERT_TRUE(print_all());
    EXPECT_EQ(world().ports[0].accepted, std::string(16, 'r') + "\flast");
}

struct AddCase {
    const char* what;
    const char* path;  // as the selector hands it back
    const char* name;
    int16_t ok;
    int alert;  // 0 none, 1 not a text file, 2 not found
    const char* queued;
};

TEST_F(SelectTest, AddNameQueuesTextFilesAndAlertsOtherwise) {
    const AddCase cases[] = {
        {"a text file", "C:\\DOCS\\*.*", "MEMO.TXT", 1, 0, "C:\\DOCS\\MEMO.TXT"},
        {"lower case", "C:\\DOCS\\*.TXT", "memo.txt", 1, 0, "C:\\DOCS\\memo.txt"},
        {"cancel", "C:\\DOCS\\*.*", "MEMO.TXT", 0, 0, nullptr},
        {"cancel, no such file", "C:\\DOCS\\*.*", "NONE.TXT", 0, 0, nullptr},
        {"graphic", "C:\\DOCS\\*.*", "PIC.PIV", 1, 1, nullptr},
        {"graphic, mixed case", "C:\\DOCS\\*.*", "pic.Piv", 1, 1, nullptr},
        {"four-letter extension", "C:\\DOCS\\*.*", "PIC.PIVX", 1, 2, nullptr},
        {"two-letter extension", "C:\\DOCS\\*.*", "PIC.PI", 1, 0, "C:\\DOCS\\PIC.PI"},
        {"metafile", "C:\\*.*", "DRAW.ZOL", 1, 1, nullptr},
        {"no such file", "C:\\DOCS\\*.*", "NONE.TXT", 1, 2, nullptr},
        {"no name", "C:\\DOCS\\*.*", "", 1, 2, nullptr},
        {"wildcard", "C:\\DOCS\\*.*", "*.TXT", 1, 2, nullptr},
        {"question mark", "C:\\DOCS\\*.*", "MEM?.TXT", 1, 2, nullptr},
        {"name too long", "C:\\DOCS\\*.*", "MEMORANDA.TXT", 1, 2, nullptr},
        {"path too long for the queue",
         "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\"
         "FFFFFFFF\\GGGGGG\\*.*",
         "MEMO.TXT", 1, 2, nullptr},
    };
    world().ports[0].offline_at = 0;
    world().ports[0].offline_polls = 1'000'000;
    world().files["C:\\DOCS\\MEMO.TXT"] = "memo";
    world().files["C:\\DOCS\\PIC.PIV"] = "pic";
    world().files["C:\\DOCS\\PIC.PIVX"] = "pic";
    world().files["C:\\DOCS\\PIC.PI"] = "pi";
    world().files["C:\\DRAW.ZOL"] = "zol";
    world()
        .files["C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGG\\MEMO.TXT"] =
        "deep";
    for (const auto& c : cases) {
        while (spool_count > 0) spool_remove(0);
        answers().alerts.clear();
        answers().select_path = c.path;
        answers().select_name = c.name;
        answers().select_ok = c.ok;
        spool_button(SPOOL_ADD);
        ASSERT_EQ(answers().alerts.size(), c.alert == 0 ? 0u : 1u) << c.what;
        if (c.alert == 1) {
            EXPECT_NE(answers().alerts[0].find("only able to"), std::string::npos) << c.what;
        }
        if (c.alert == 2) {
            EXPECT_EQ(answers().alerts[0],
                      "[1][I am sorry, but I am unable|to find the file requested.][  OK  ]")
                << c.what;
        }
        if (c.queued) {
            EXPECT_EQ(queue(), std::vector<std::string>{c.queued}) << c.what;
            EXPECT_EQ(spool_format[0], 1);
            EXPECT_EQ(spool_copies[0], 1);
            EXPECT_EQ(spool_delete[0], 0);
        } else {
            EXPECT_TRUE(queue().empty()) << c.what;
        }
        EXPECT_STREQ(select_path, c.path) << "the selector reopens where it was left";
    }
    EXPECT_EQ(answers().file_selects, static_cast<int>(std::size(cases)));
}

}  // namespace
}  // namespace spool_test
