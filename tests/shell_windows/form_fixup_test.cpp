// The common fix-up on small forms of the test's own: sizes to pixels through the desktop's
// obj_fix (here a stand-in with 8x16 cells), and text references to far addresses.
#include <gmock/gmock.h>

#include "accessory/forms/object_tree.h"
#include "accessory/platform/segment.h"
#include "tests/shell_windows/window_fixture.h"

namespace {

constexpr FarAddr NONE = {0xFFFF, 0xFFFF};

// A form with boxed texts, like the Calculator's: a box holding a boxed text, a character box
// and a second boxed text. Object 2 carries OF_LAST early and object 4 lies beyond the count:
// the fix-up goes by the count alone.
ACC_DATA constinit FormObject boxed_form[5] = {
    // clang-format off
    {-1, 1, 3, OBJ_BOX, 0, OS_SHADOWED, 0x00FE1100, 0x0000, 0x0000, 0x0014, 0x020A},
    {2, -1, -1, OBJ_BOXTEXT, 0, 0, 0, 0x0301, 0x0001, 0x000D, 0x0001},
    {3, -1, -1, OBJ_BOXCHAR, OF_SELECTABLE | OF_LAST, 0, 0x43FF1105,
     0x0300, 0x0102, 0x0301, 0x0301},
    {0, -1, -1, OBJ_BOXTEXT, 0, 0, 1, 0x0002, 0x0003, 0x0005, 0x0001},
    {0, -1, -1, OBJ_STRING, OF_LAST, 0, 0, 0x0001, 0x0001, 0x0001, 0x0001},
    // clang-format on
};
ACC_DATA constinit TextInfo boxed_infos[2] = {
    {{0, 0}, NONE, NONE, 3, 6, 1, 0x1180, 0, -1, 13, 13},
    {{1, 0}, NONE, NONE, 3, 6, 2, 0x1170, 0, 0, 0, 0},
};
ACC_DATA constinit char boxed_text_0[] = "0.";
ACC_DATA constinit char boxed_text_1[] = "m";
char* const boxed_texts[] = {boxed_text_0, boxed_text_1};

// A form with strings and a button and no TextInfo, like the Print Spooler's.
ACC_DATA constinit FormObject string_form[4] = {
    {-1, 1, 3, OBJ_IBOX, 0, 0, 0, 0x0000, 0x0000, 0x0020, 0x0008},
    {2, -1, -1, OBJ_STRING, 0, 0, 0, 0x0001, 0x0001, 0x001E, 0x0001},
    {3, -1, -1, OBJ_STRING, 0, 0, 1, 0x0001, 0x0002, 0x001E, 0x0001},
    {0, -1, -1, OBJ_BUTTON, OF_SELECTABLE | OF_EXIT | OF_LAST, 0, 2, 0x0401, 0x0005, 0x000C,
     0x0401},
};
ACC_DATA constinit char line_0[] = "ONE.TXT";
ACC_DATA constinit char line_1[] = "TWO.TXT";
ACC_DATA constinit char caption[] = "Add Name...";
char* const string_texts[] = {line_0, line_1, caption};

// The desktop's conversion: cells in the low byte, additional pixels in the high byte.
machine::Completion fix_object(desktop::Desktop& desk, desktop::ServiceCall& call,
                               desktop::Application&) {
    const machine::FarAddress object = call.addr(0).plus(static_cast<uint16_t>(call.in(0) * 24));
    for (uint16_t i = 0; i < 4; ++i) {
        const machine::FarAddress field = object.plus(static_cast<uint16_t>(16 + 2 * i));
        const uint16_t v = desk.memory().read_word(field);
        const uint16_t cell = i % 2 == 0 ? 8 : 16;
        desk.memory().write_word(field, static_cast<uint16_t>((v & 0xff) * cell + (v >> 8)));
    }
    call.out(0, 1);
    return machine::Completion::done;
}

class FormFixUp : public windows_test::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        desk().install(desktop::OP_OBJ_FIX, fix_object);
        desk().clear_calls();
    }
    // The host calls the accessory directly here; the accessory's task is not resumed again.
    std::vector<std::string> fix_calls() { return windows_test::call_lines(desk()); }
};

std::array<int16_t, 4> place(const FormObject& o) {
    return {o.x, o.y, o.width, o.height};
}
uint32_t spec_at(const void* record) {
    return spec_of_far(far_of(record));
}

TEST_F(FormFixUp, BoxedTextsTakeTheirTextInfosAndTexts) {
    const FarAddr root = form_fix_up(boxed_form, 4, boxed_infos, boxed_texts);
    EXPECT_TRUE(far_equal(root, far_of(boxed_form)));
    EXPECT_THAT(fix_calls(),
                ::testing::ElementsAre("obj_fix 0", "obj_fix 1", "obj_fix 2", "obj_fix 3"));

    EXPECT_EQ(place(boxed_form[0]), (std::array<int16_t, 4>{0, 0, 160, 162}));
    EXPECT_EQ(place(boxed_form[1]), (std::array<int16_t, 4>{11, 16, 104, 16}));
    EXPECT_EQ(place(boxed_form[2]), (std::array<int16_t, 4>{3, 33, 11, 19}));  // 0x0300 is 3
    EXPECT_EQ(place(boxed_form[3]), (std::array<int16_t, 4>{16, 48, 40, 16}));
    EXPECT_EQ(place(boxed_form[4]), (std::array<int16_t, 4>{1, 1, 1, 1}));  // beyond the count

    EXPECT_EQ(boxed_form[1].spec, spec_at(&boxed_infos[0]));
    EXPECT_EQ(boxed_form[3].spec, spec_at(&boxed_infos[1]));
    EXPECT_EQ(boxed_form[0].spec, 0x00FE1100u);  // box values stay
    EXPECT_EQ(boxed_form[2].spec, 0x43FF1105u);
    EXPECT_EQ(boxed_form[4].spec, 0u);
    EXPECT_EQ(boxed_form[0].state, OS_SHADOWED);

    EXPECT_TRUE(far_equal(boxed_infos[0].text, far_of(boxed_text_0)));
    EXPECT_TRUE(far_equal(boxed_infos[1].text, far_of(boxed_text_1)));
    for (const TextInfo& info : boxed_infos) {
        EXPECT_TRUE(far_equal(info.template_text, NONE));
        EXPECT_TRUE(far_equal(info.valid, NONE));
    }
    EXPECT_EQ(boxed_infos[0].justify, 1);
    EXPECT_EQ(boxed_infos[1].colour, 0x1170);
    // What the desktop reads through the spec: the text itself.
    const auto info = machine::FarAddress::from_packed(boxed_form[3].spec);
    const auto text = desk().memory().read_far(info);
    EXPECT_EQ(desk().memory().read_text(text, 16).text, "m");
    EXPECT_TRUE(session_.machine().faults().empty());
}

TEST_F(FormFixUp, StringsAndButtonsTakeTheTextsInOrder) {
    const FarAddr root = form_fix_up(string_form, 4, nullptr, string_texts);
    EXPECT_TRUE(far_equal(root, far_of(string_form)));
    EXPECT_EQ(string_form[1].spec, spec_at(line_0));
    EXPECT_EQ(string_form[2].spec, spec_at(line_1));
    EXPECT_EQ(string_form[3].spec, spec_at(caption));  // the button takes the last text
    EXPECT_EQ(string_form[0].spec, 0u);
    EXPECT_EQ(place(string_form[0]), (std::array<int16_t, 4>{0, 0, 256, 128}));
    EXPECT_EQ(place(string_form[3]), (std::array<int16_t, 4>{12, 80, 96, 20}));
    EXPECT_EQ(
        desk().memory().read_text(machine::FarAddress::from_packed(string_form[3].spec), 16).text,
        "Add Name...");
}

TEST_F(FormFixUp, ABoxedTextWithoutTextInfosKeepsItsIndex) {
    form_fix_up(boxed_form, 2, nullptr, boxed_texts);
    EXPECT_EQ(boxed_form[1].spec, 0u);
    EXPECT_EQ(place(boxed_form[1]), (std::array<int16_t, 4>{11, 16, 104, 16}));
}

}  // namespace
