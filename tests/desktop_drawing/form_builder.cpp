/*
 * Writes texts, TextInfo records and object records into the FORMS segment, so that tests read
 * them through the same Tree code as a program's own forms. Texts and TextInfo records follow one
 * another from free_ upwards, while a tree goes to the offset the caller names. The order of calls
 * is text, then text_info, then tree, because each step needs the addresses the one before
 * answers. What is written from free_ has to stay below the tree, and a second tree at the same
 * offset replaces the first.
 */
#include "tests/desktop_drawing/form_builder.h"

namespace drawing_test {

using namespace desktop;

FarAddress FormBuilder::text(const std::string& t) {
    const FarAddress at{free_, FORMS};
    std::vector<uint8_t> bytes(t.begin(), t.end());
    bytes.push_back(0);
    memory_.write(at, bytes);
    // The closing zero counts too: "MC" moves free_ on by three bytes, so the next item may start
    // at an odd offset.
    free_ = static_cast<uint16_t>(free_ + bytes.size());
    return at;
}

FarAddress FormBuilder::text_info(FarAddress t, int16_t justify, uint16_t colour,
                                  int16_t thickness) {
    const FarAddress at{free_, FORMS};
    const FarAddress none{0xFFFF, 0xFFFF};
    memory_.write_far(at, t);
    memory_.write_far(at.plus(4), none);
    memory_.write_far(at.plus(8), none);
    // These words follow the three addresses, from offset 12: justify lands at 16, colour at 18
    // and thickness at 22.
    const int16_t words[] = {3, 6, justify, static_cast<int16_t>(colour), 0, thickness, 0, 0};
    for (int i = 0; i < 8; ++i)
        memory_.write_word(at.plus(static_cast<uint16_t>(12 + 2 * i)),
                           static_cast<uint16_t>(words[i]));
    // Three addresses of four bytes and eight words of two make 28.
    free_ = static_cast<uint16_t>(free_ + 28);
    return at;
}

FarAddress FormBuilder::tree(const std::vector<ObjectRecord>& objects, uint16_t at) {
    const FarAddress root{at, FORMS};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const ObjectRecord& o = objects[i];
        const FarAddress r = root.plus(static_cast<uint16_t>(i * OBJECT_SIZE));
        // The 32-bit spec is stored low word first: box('7', -1, 0x1170) is 0x37FF1170 and goes
        // out as 0x1170, then 0x37FF. The state is the sixth word, at offset 10.
        const uint16_t words[] = {static_cast<uint16_t>(o.next),
                                  static_cast<uint16_t>(o.head),
                                  static_cast<uint16_t>(o.tail),
                                  o.type,
                                  o.flags,
                                  o.state,
                                  static_cast<uint16_t>(o.spec),
                                  static_cast<uint16_t>(o.spec >> 16),
                                  static_cast<uint16_t>(o.x),
                                  static_cast<uint16_t>(o.y),
                                  static_cast<uint16_t>(o.w),
                                  static_cast<uint16_t>(o.h)};
        for (int w = 0; w < 12; ++w)
            memory_.write_word(r.plus(static_cast<uint16_t>(2 * w)), words[w]);
    }
    return root;
}

FarAddress typical_form(FormBuilder& b, int16_t x, int16_t y, bool colour) {
    const uint16_t root_colour = colour ? 0x1274 : 0x1264, key = colour ? 0x1170 : 0x1100;
    const auto display = b.text_info(b.text("123.5"), 1, colour ? 0x1176 : 0x1106, 0);
    const auto mc = b.text_info(b.text("MC"), 2, colour ? 0x1175 : 0x1105, -1);
    const auto add = b.text("Add Name...");
    const auto del = b.text("Delete Name");
    const auto line = b.text(" MEMO    .TXT ");
    // clang-format off
    constexpr uint16_t SEL = OF_SELECTABLE, EXIT = OF_SELECTABLE | OF_EXIT;
    // Links are indices into this list. The last child's next names its parent, so 8 leads to 7
    // and 9 to 0, while 7 leads past its own child to 9. Positions count from the parent's corner.
    return b.tree({
        // next head tail type   flags  state        spec                     x    y    w    h
        {-1,  1,  9, OBJ_BOX,     0,    OS_SHADOWED, box(0, -3, root_colour), x,   y,   208, 128},
        { 2, -1, -1, OBJ_BOXTEXT, 0,    0,           display.packed(),        16,  8,   176, 16},
        { 3, -1, -1, OBJ_BOXCHAR, SEL,  0,           box('7', -1, key),       16,  32,  24,  19},
        { 4, -1, -1, OBJ_BOXCHAR, SEL,  OS_SELECTED, box('8', -1, key),       48,  32,  24,  19},
        { 5, -1, -1, OBJ_BOXTEXT, SEL,  0,           mc.packed(),             80,  32,  32,  19},
        { 6, -1, -1, OBJ_BUTTON,  EXIT, 0,           add.packed(),            16,  60,  128, 16},
        { 7, -1, -1, OBJ_BUTTON,  EXIT, OS_DISABLED, del.packed(),            16,  84,  128, 16},
        { 9,  8,  8, OBJ_BOX,     0,    0,           box(0, 1, 0x1133),       152, 32,  40,  40},
        { 7, -1, -1, OBJ_BOXCHAR, SEL,  0,           box(9, 0, 0x1100),       12,  10,  16,  19},
        { 0, -1, -1, OBJ_STRING,  OF_LAST, OS_SELECTED, line.packed(),        16,  106, 112, 16},
    });
    // clang-format on
}

}  // namespace drawing_test
