// The bracketed text of alerts, and the alert box made from it.
#include <gtest/gtest.h>

#include "desktop/dialogs/alert.h"

namespace drawing_test {
namespace {

using namespace desktop;
using Lines = std::vector<std::string>;

// Checks how an alert's bracketed text becomes an icon number, lines and buttons, and how the box
// made from it is answered. parse_alert() gives an AlertText whose problems list is filled when
// something had to be dropped, cut or supplied; the broken texts here still yield a button. The
// Alert takes that result and the number of its default button, counted from 1. Its handle()
// answers true once a button is chosen, and chosen() then gives that button's number, or 0 while
// the box is open.
TEST(AlertText, FieldsAreIconLinesAndButtons) {
    struct Case {
        const char* what;
        std::string text;
        int icon;
        Lines lines, buttons;
        bool malformed;
    };
    const std::string forty(40, 'x');
    const Case cases[] = {
        {"the spooler's second alert",
         "[1][I am sorry, but I am unable|to find the file requested.][  OK  ]",
         1,
         {"I am sorry, but I am unable", "to find the file requested."},
         {"  OK  "},
         false},
        {"three buttons, no icon",
         "[0][Save?][Yes|No|Cancel]",
         0,
         {"Save?"},
         {"Yes", "No", "Cancel"},
         false},
        {"text outside brackets is ignored", "x[2]y[a|b]z[OK]", 2, {"a", "b"}, {"OK"}, false},
        {"a sixth line is dropped",
         "[3][1|2|3|4|5|6][OK]",
         3,
         {"1", "2", "3", "4", "5"},
         {"OK"},
         true},
        {"a fourth button is dropped", "[1][a][A|B|C|D]", 1, {"a"}, {"A", "B", "C"}, true},
        {"a long line is cut at 40", "[1][" + forty + "yz][OK]", 1, {forty}, {"OK"}, true},
        {"a bad icon shows none", "[7][a][OK]", 0, {"a"}, {"OK"}, true},
        {"no buttons: an OK to answer with", "[1][a][]", 1, {"a"}, {"OK"}, true},
        {"an unclosed field runs to the end", "[1][a|b", 1, {"a", "b"}, {"OK"}, true},
        {"an empty text", "", 0, {}, {"OK"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AlertText a = parse_alert(c.text);
        EXPECT_EQ(a.icon, c.icon);
        EXPECT_EQ(a.lines, c.lines);
        EXPECT_EQ(a.buttons, c.buttons);
        // The presence of a problem is compared, not its wording, so messages may be reworded
        // without touching the table.
        EXPECT_EQ(!a.problems.empty(), c.malformed);
    }
}

TEST(AlertBox, ButtonsAnswerByClickAndTheDefaultByReturn) {
    // With 2 as the default, Return's answer differs from that of the first button.
    Alert alert(parse_alert("[2][Go on?][Yes|No]"), 2);
    const auto controls = alert.controls();
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[0].label, "Yes");
    const Rect no = controls[1].rect;
    EXPECT_TRUE(intersect(no, alert.area()) == no);

    InputEvent miss;
    miss.kind = InputEvent::Kind::button;
    miss.x = alert.area().x + 2, miss.y = alert.area().y + 2;
    EXPECT_FALSE(alert.handle(miss));
    InputEvent other_key;
    other_key.key = 'y';
    EXPECT_FALSE(alert.handle(other_key));
    InputEvent ret;
    ret.key = 0x1C0D;
    EXPECT_TRUE(alert.handle(ret));
    EXPECT_EQ(alert.chosen(), 2);

    Alert clicked(parse_alert("[2][Go on?][Yes|No]"), 2);
    InputEvent yes = miss;
    // The first box's positions serve here because both boxes are made from the same text.
    yes.x = controls[0].rect.x + 1, yes.y = controls[0].rect.y + 1;
    EXPECT_TRUE(clicked.handle(yes));
    EXPECT_EQ(clicked.chosen(), 1);
}

TEST(AlertBox, EscapeChoosesCancelOrTheOnlyButton) {
    struct Case {
        const char* text;
        int chosen;  // 0: still open
    };
    const Case cases[] = {
        {"[1][I am sorry.][  OK  ]", 1}, {"[2][Quit?][Quit| Cancel ]", 2},
        {"[2][Quit?][CANCEL|Quit]", 1},  {"[2][Go on?][Yes|No]", 0},
        {"[1][No buttons][]", 1},  // given an OK
    };
    for (const Case& c : cases) {
        // The default is 1, yet the second case expects 2 and the fourth 0: Escape goes by the
        // label, ignoring blanks and case, not by the default.
        Alert alert(parse_alert(c.text), 1);
        InputEvent escape;
        escape.key = 0x011B;
        EXPECT_EQ(alert.handle(escape), c.chosen != 0) << c.text;
        EXPECT_EQ(alert.chosen(), c.chosen) << c.text;
    }
}

}  // namespace
}  // namespace drawing_test
