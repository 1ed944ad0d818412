// The drawing services as a guest calls them through interrupt EFh: fixing up, changing and
// tracking objects, the rubber box, the animations, the mouse forms, and the two modal
// dialogs, which wait for the user and give the screen back as it was.
#include <gtest/gtest.h>

#include <fstream>

#include "desktop/desktop.h"
#include "frontends/session/scheduler.h"
#include "tests/desktop_drawing/form_builder.h"
#include "tests/desktop_events/test_guest.h"
#include "tests/support/temp_folder.h"

namespace drawing_test {
namespace {

using namespace desktop;
using guest_test::TestGuest;

// The opcodes these tests hand to `TestGuest::call`, which puts them in the control record of a
// call.
constexpr int16_t OBJ_FIX = 114, OBJ_CHANGE = 47, OBJ_FIND = 43, OBJ_OFFSET = 44, ALERT = 52,
                  RUBBER = 70, GROW = 73, WATCH = 75, MOUSE_FORM = 78, FILE_SELECT = 90,
                  UPDATE = 107;

// Each test gets a new machine, desktop and guest. A test hands `run` a guest body, then plays the
// user through `desk.input()` and calls `turns.service_guest()` to let a body that is waiting
// inside a call go on. Results come back three ways: through locals the body captured, through
// guest memory, and through the screen and display state. The members are built in the order
// written, so `machine` must stay first and `forms` must come before `form`.
class Services : public ::testing::Test {
  protected:
    machine::Machine machine;
    Desktop desk{machine};
    session::Scheduler turns{desk};
    TestGuest guest{machine};
    FormBuilder forms{machine};
    const FarAddress form = typical_form(forms, 100, 50);

    // Returns when the body has finished or is blocked in a call that waits for the user. In the
    // second case the statements after that call have not run yet, so locals they fill still hold
    // their starting values, and the test needs another `service_guest` to get them.
    void run(std::function<void(TestGuest&)> body) {
        guest.load(std::move(body));
        turns.service_guest();
    }
    // The state word lies behind five words of the object (next, head, tail, type and flags),
    // hence offset 10. It is read straight from guest memory, so it shows what the service stored
    // and not what was drawn.
    uint16_t state(int object) {
        return machine.memory().read_word(
            form.plus(static_cast<uint16_t>(object * OBJECT_SIZE + 10)));
    }
    Screen& screen() { return desk.display().screen(); }
    std::vector<std::string> faults() {
        std::vector<std::string> out;
        for (const auto& f : machine.faults().all()) out.push_back(f.what);
        return out;
    }
};

TEST_F(Services, FixTurnsResourceCellsIntoPixels) {
    // The first four values are the packed resource form, the last four the pixels expected. The
    // low byte counts character cells of 8 by 16 pixels and the high byte adds pixels: x 0x0306 is
    // 6 * 8 + 3 = 51, and y 0x0403 is 3 * 16 + 4 = 52.
    struct Case {
        uint16_t x, y, w, h;
        int16_t px, py, pw, ph;
    };
    const Case cases[] = {
        {0x0003, 0x0001, 0x000F, 0x0001, 24, 16, 120, 16},
        {0x0306, 0x0403, 0x0002, 0x0301, 51, 52, 16, 19},  // cells plus extra pixels
        {0x0000, 0x0000, 0x0300, 0x0700, 0, 0, 3, 7},      // pixels only
    };
    for (const Case& c : cases) {
        // The service rewrites the object in place, so each case builds its own tree; fixing the
        // same one twice would scale pixels as if they were cells.
        const auto root = forms.tree(
            {{-1, -1, -1, OBJ_BOX, OF_LAST, 0, 0, static_cast<int16_t>(c.x),
              static_cast<int16_t>(c.y), static_cast<int16_t>(c.w), static_cast<int16_t>(c.h)}},
            0xC000);
        run([&](TestGuest& g) { g.call(OBJ_FIX, {0}, 1, {root}); });
        Tree tree(machine.memory(), root);
        EXPECT_EQ(tree.object(0).x, c.px);
        EXPECT_EQ(tree.object(0).y, c.py);
        EXPECT_EQ(tree.object(0).w, c.pw);
        EXPECT_EQ(tree.object(0).h, c.ph);
    }
}

// The point searched for is 264,92, the very position that the offset call then reports for object
// 8. The find therefore also shows that an object's top left pixel belongs to it.
TEST_F(Services, FindAndOffsetAnswerThroughTheCall) {
    int16_t found = 0, x = 0, y = 0;
    run([&](TestGuest& g) {
        found = g.call(OBJ_FIND, {0, 8, 100 + 152 + 12, 50 + 32 + 10}, 1, {form});
        g.call(OBJ_OFFSET, {8}, 3, {form});
        // Here o1 and o2 carry the position, while `call` itself returns o0. They are read before
        // another call can write its own answers.
        x = g.out(1), y = g.out(2);
    });
    EXPECT_EQ(found, 8);
    EXPECT_EQ(x, 264);
    EXPECT_EQ(y, 92);
}

TEST_F(Services, ChangeSetsTheStateAndRedrawsInsideTheClipOnly) {
    // Key 2 at 116,82, 24x19: white inside its border until selected.
    run([&](TestGuest& g) { g.call(OBJ_CHANGE, {0, 0, 0, 0, 640, 400, 0, 1}, 1, {form}); });
    EXPECT_EQ(screen().at(120, 90), WHITE);
    run([&](TestGuest& g) {
        // The clip is 12 pixels wide and so covers x 116 to 127 of a key that reaches to 139.
        // Pixel 120 lies inside it and pixel 134 outside.
        g.call(OBJ_CHANGE, {2, 0, 116, 82, 12, 19, OS_SELECTED, 1}, 1, {form});
    });
    // The clip limits the drawing alone: the state word changes as a whole even though half the
    // key keeps its old look.
    EXPECT_EQ(state(2), OS_SELECTED);
    EXPECT_EQ(screen().at(120, 90), BLACK);  // inverted inside the clip
    EXPECT_EQ(screen().at(134, 90), WHITE);  // the key's other half is outside the clip
    run([&](TestGuest& g) { g.call(OBJ_CHANGE, {2, 0, 0, 0, 640, 400, 0, 1}, 1, {form}); });
    EXPECT_EQ(screen().at(120, 90), WHITE);
    EXPECT_TRUE(faults().empty());
}

TEST_F(Services, DrawingLeavesTheMenuBarAndTheOpenMenuAlone) {
    FormBuilder more(machine);
    const auto solid =
        more.tree({{-1, -1, -1, OBJ_BOX, OF_LAST, 0, box(0, 0, 0x1171), 0, 0, 640, 400}}, 0xC000);
    // The menu has to be open before the guest draws, and its rectangle is taken from the open
    // menu so that the sample points follow its real place.
    desk.menu_bar().open();
    const Rect menu = desk.menu_bar().drop_down();
    run([&](TestGuest& g) { g.call(desktop::OP_OBJ_DRAW, {0, 0, 0, 0, 640, 400}, 1, {solid}); });
    EXPECT_EQ(screen().at(300, 5), WHITE);                  // the menu bar
    EXPECT_EQ(screen().at(menu.x + 2, menu.y + 2), WHITE);  // the open menu
    // Ten pixels to the right of the menu, on the same row as the point inside it, the box did get
    // drawn. Without this check, a call that drew nothing would pass the two white checks above.
    EXPECT_EQ(screen().at(menu.x + menu.w + 10, menu.y + 2), BLACK);
    EXPECT_EQ(screen().at(300, 300), BLACK);
}

TEST_F(Services, WatchAnswersAtOnceWhenTheButtonIsAlreadyUp) {
    // Starting at -1 keeps "the call has not returned" apart from the real answers 0 (outside) and
    // 1 (inside).
    int16_t inside = -1;
    desk.input().move_mouse(120, 90);
    // After the leading 0 come the object, the state it takes while the mouse is inside, and the
    // state while it is outside. The mouse at 120,90 is within key 2, so the inside state is
    // stored and stays after the call.
    run([&](TestGuest& g) { inside = g.call(WATCH, {0, 2, OS_SELECTED, 0}, 1, {form}); });
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(state(2), OS_SELECTED);
}

TEST_F(Services, WatchFollowsTheMouseUntilTheButtonComesUp) {
    int16_t inside = -1;
    desk.input().move_mouse(120, 90);
    desk.input().set_mouse_buttons(1);
    run([&](TestGuest& g) { inside = g.call(WATCH, {0, 2, OS_SELECTED, 0}, 1, {form}); });
    EXPECT_EQ(inside, -1);  // still waiting
    EXPECT_EQ(state(2), OS_SELECTED);
    // The move is serviced while the button is still down, so the change to the outside state can
    // be seen before the release ends the call.
    desk.input().move_mouse(20, 300);
    turns.service_guest();
    EXPECT_EQ(state(2), 0);  // drawn outside
    EXPECT_EQ(screen().at(120, 90), WHITE);
    desk.input().set_mouse_buttons(0);
    turns.service_guest();
    EXPECT_EQ(inside, 0);
}

TEST_F(Services, RubberBoxKeepsItsSmallestSizeAndWipesItsOutline) {
    const std::vector<uint8_t> before = screen().pixels();
    int16_t w = 0, h = 0;
    // With the box anchored at 100,100, a mouse at 200,150 makes it 100 by 50, so its last pixel
    // is 199,149. The button must be down before the call for the drag to go on.
    desk.input().move_mouse(200, 150);
    desk.input().set_mouse_buttons(1);
    run([&](TestGuest& g) {
        g.call(RUBBER, {100, 100, 6, 6}, 3);
        w = g.out(1), h = g.out(2);
    });
    EXPECT_EQ(screen().at(100, 100), BLACK);  // the outline, while dragged
    EXPECT_EQ(screen().at(199, 149), BLACK);
    // The mouse is now left of the anchor: the width would be 90 - 100 = -10 and is held at the
    // minimum of 6, while the height follows to 300 - 100 = 200. The old corner turning white
    // shows that the previous outline was taken away as the box changed.
    desk.input().move_mouse(90, 300);
    turns.service_guest();
    EXPECT_EQ(screen().at(199, 149), WHITE);
    desk.input().set_mouse_buttons(0);
    turns.service_guest();
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 200);
    // Comparing every pixel with the copy taken before the call catches any piece of outline left
    // behind, wherever it was drawn.
    EXPECT_EQ(screen().pixels(), before);
}

TEST_F(Services, AnimationsAreRecordedAndTakeNoTime) {
    const uint64_t t0 = machine.time().now_us();
    run([&](TestGuest& g) { g.call(GROW, {10, 20, 0, 0, 100, 120, 200, 100}, 1); });
    // The size is asserted first because the next check indexes the first entry.
    ASSERT_EQ(desk.display().animations.size(), 1u);
    EXPECT_EQ(desk.display().animations[0],
              (BoxAnimation{BoxAnimation::Kind::grow, {10, 20, 0, 0}, {100, 120, 200, 100}}));
    // The machine's own clock must not move: the call leaves a record for the display and does not
    // make the guest wait.
    EXPECT_EQ(machine.time().now_us(), t0);
}

// 256 hides the pointer and 257 shows it. Two hides need two shows, so the first 257 leaves it
// hidden. The third 257 comes when it is already visible and is not saved up: the next 256 hides
// it at once. Choosing a form changes the shape even while the pointer is hidden and does not
// bring it back.
TEST_F(Services, FormsByNumberAndHidesNestAndAShowTooManyIsIgnored) {
    struct Step {
        int16_t form;
        bool visible;
        Pointer::Form shape;
    };
    const Step steps[] = {
        {256, false, Pointer::Form::arrow},       {256, false, Pointer::Form::arrow},
        {2, false, Pointer::Form::busy},          {257, false, Pointer::Form::busy},
        {257, true, Pointer::Form::busy},         {257, true, Pointer::Form::busy},
        {256, false, Pointer::Form::busy},        {0, false, Pointer::Form::arrow},
        {3, false, Pointer::Form::pointing_hand}, {7, false, Pointer::Form::outline_cross},
        {255, false, Pointer::Form::other},       {8, false, Pointer::Form::other}};
    for (const Step& s : steps) {
        // Every step is a newly loaded guest body, so the hide count must be kept by the desktop
        // from one program to the next for the table to hold.
        run([&](TestGuest& g) { g.call(MOUSE_FORM, {s.form}, 1, {FarAddress{}}); });
        EXPECT_EQ(desk.display().pointer.visible(), s.visible) << s.form;
        EXPECT_EQ(desk.display().pointer.form, s.shape) << s.form;
    }
}

TEST_F(Services, AnAlertWaitsForItsButtonEvenWhileTheScreenIsHeld) {
    const auto text = forms.text("[3][Really?][Yes|No]");
    const std::vector<uint8_t> before = screen().pixels();
    int16_t chosen = 0;
    run([&](TestGuest& g) {
        // The guest holds the screen before it asks for the alert. The dialog must still draw and
        // take presses, or the guest would wait for good with the screen held.
        g.call(UPDATE, {1}, 1);
        chosen = g.call(ALERT, {1}, 1, {text});
        g.call(UPDATE, {0}, 1);
    });
    // Checked before use, since the lines below go through this pointer.
    ASSERT_NE(desk.display().dialog, nullptr);
    EXPECT_NE(screen().pixels(), before);
    const auto controls = desk.display().dialog->controls();
    ASSERT_EQ(controls.size(), 2u);
    // Thirty pixels left of the first button is not on a button, so the alert stays open and
    // `chosen` keeps its 0.
    desk.input().press_button(static_cast<int16_t>(controls[0].rect.x - 30),
                              controls[0].rect.y);  // beside
    turns.service_guest();
    EXPECT_EQ(chosen, 0);
    desk.input().press_button(static_cast<int16_t>(controls[1].rect.x + 3),
                              static_cast<int16_t>(controls[1].rect.y + 3));
    turns.service_guest();
    // Buttons are numbered from 1, so `controls[1]`, the second one, answers 2.
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(desk.display().dialog, nullptr);
    EXPECT_EQ(screen().pixels(), before);
    // The release of the screen stands after the alert in the body, so this also shows that the
    // guest ran on to its end once it was answered.
    EXPECT_FALSE(desk.screen_held());
}

TEST_F(Services, TheFileSelectorNeverWritesPastItsBuffers) {
    namespace fs = std::filesystem;
    const test_support::TempFolder temp;
    const fs::path& root = temp.path();
    std::ofstream(root / "MEMO.TXT") << "x";
    desk.display().set_file_source(std::make_unique<DriveSource>(machine::dos::Drive(root)));

    // Buffers of 68 and 14 bytes with canaries after them; the path comes unterminated.
    auto& m = machine.memory();
    const FarAddress path{0x0400, FORMS}, name{0x0500, FORMS};
    // The 80 filler bytes cover the whole path buffer, and the canary then overwrites bytes 68 to
    // 75. No zero byte lies within the 68 bytes, so a reader that looks for the end of the text
    // must stop at the buffer's size.
    m.write(path, std::vector<uint8_t>(80, 'X'));
    m.write(path.plus(68), std::vector<uint8_t>(8, 0xAA));
    m.write(name, std::vector<uint8_t>{0});
    m.write(name.plus(14), std::vector<uint8_t>(8, 0xAA));
    int16_t button = -1;
    run([&](TestGuest& g) {
        g.call(FILE_SELECT, {}, 2, {path, name});
        button = g.out(1);
    });
    ASSERT_NE(desk.display().dialog, nullptr);
    // The 17 characters are more than the 14-byte name buffer can hold. They are queued together
    // with Enter (0x1C0D), and a single service handles them all.
    for (const char c : std::string("AVERYLONGNAME.TXT"))
        desk.input().press_key(static_cast<uint8_t>(c));
    desk.input().press_key(0x1C0D);
    turns.service_guest();
    EXPECT_EQ(button, 1);
    std::vector<uint8_t> canary(8);
    m.read(path.plus(68), canary);
    EXPECT_EQ(canary, std::vector<uint8_t>(8, 0xAA));
    m.read(name.plus(14), canary);
    EXPECT_EQ(canary, std::vector<uint8_t>(8, 0xAA));
    // The name is cut to 12 characters plus its zero. Reading up to 20 bytes reaches into the
    // canary, so a missing terminator would show up as extra text.
    EXPECT_EQ(m.read_text(name, 20).text, "AVERYLONGNAM");
    // At most 67 characters leave room for the terminator in the 68 bytes.
    EXPECT_LE(m.read_text(path, 80).text.size(), 67u);
    EXPECT_FALSE(faults().empty());  // the unterminated path

    // Cancel gives 0 and the directory back as it was chosen.
    m.write(path, std::vector<uint8_t>{'C', ':', '\\', '*', '.', '*', 0});
    // `button` still holds 1 from the first dialog, so the 0 expected below must have come from
    // this call.
    run([&](TestGuest& g) {
        g.call(FILE_SELECT, {}, 2, {path, name});
        button = g.out(1);
    });
    const auto controls = desk.display().dialog->controls();
    desk.input().press_button(static_cast<int16_t>(controls[1].rect.x + 2),
                              static_cast<int16_t>(controls[1].rect.y + 2));
    turns.service_guest();
    EXPECT_EQ(button, 0);
    EXPECT_EQ(m.read_text(path, 80).text, "C:\\*.*");
}

}  // namespace
}  // namespace drawing_test
