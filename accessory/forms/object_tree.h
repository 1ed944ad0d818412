#pragma once
// The records of the embedded forms, exchanged with the desktop byte for byte: an object tree
// is a contiguous array of FormObject linked by next, head and tail, root at index 0.
#include <cstddef>
#include <cstdint>

#include "accessory/platform/far.h"

struct FormObject {
    int16_t next;  // next sibling; for the last child its parent; -1 for the root
    int16_t head;  // first child, -1 if none
    int16_t tail;  // last child, -1 if none
    uint16_t type;
    uint16_t flags;
    uint16_t state;
    uint32_t spec;  // packed box value, or the far address of a TextInfo or a text
    int16_t x, y;   // relative to the parent; the root's are screen positions
    int16_t width, height;
};
static_assert(sizeof(FormObject) == 24);
static_assert(offsetof(FormObject, type) == 6 && offsetof(FormObject, spec) == 12 &&
              offsetof(FormObject, x) == 16 && offsetof(FormObject, height) == 22);

// The record an OBJ_BOXTEXT points to.
struct TextInfo {
    FarAddr text;           // in resource form: word 0 the index into the form's text_table
    FarAddr template_text;  // 0xFFFF:0xFFFF (none), never patched
    FarAddr valid;          // 0xFFFF:0xFFFF (none), never patched
    int16_t font;
    int16_t reserved1;
    int16_t justify;  // 1 right-aligned, 2 centred
    uint16_t colour;  // ColourWord
    int16_t reserved2;
    int16_t thickness;
    int16_t text_length;
    int16_t template_length;
};
static_assert(sizeof(TextInfo) == 28);
static_assert(offsetof(TextInfo, template_text) == 4 && offsetof(TextInfo, font) == 12 &&
              offsetof(TextInfo, justify) == 16 && offsetof(TextInfo, colour) == 18 &&
              offsetof(TextInfo, thickness) == 22 && offsetof(TextInfo, template_length) == 26);

// ColourWord, from the most significant bit: border colour (4 bits), text colour (4),
// replace mode (1), fill pattern (3), fill colour (4).
inline constexpr uint16_t colour_word(int border, int text, int replace, int pattern, int fill) {
    return static_cast<uint16_t>((border << 12) | (text << 8) | (replace << 7) | (pattern << 4) |
                                 fill);
}

// Object types.
inline constexpr uint16_t OBJ_BOX = 20;
inline constexpr uint16_t OBJ_BOXTEXT = 22;
inline constexpr uint16_t OBJ_IBOX = 25;
inline constexpr uint16_t OBJ_BUTTON = 26;
inline constexpr uint16_t OBJ_BOXCHAR = 27;
inline constexpr uint16_t OBJ_STRING = 28;

// Object flags.
inline constexpr uint16_t OF_SELECTABLE = 0x01;
inline constexpr uint16_t OF_EXIT = 0x04;
inline constexpr uint16_t OF_LAST = 0x20;

// Object states.
inline constexpr uint16_t OS_SELECTED = 0x01;
inline constexpr uint16_t OS_DISABLED = 0x08;
inline constexpr uint16_t OS_SHADOWED = 0x20;

// The spec of a text object as the far address it holds: offset in the low word, segment in
// the high word, as the two words lie from offset 12.
inline constexpr uint32_t spec_of_far(FarAddr a) {
    return static_cast<uint32_t>(a.offset) | (static_cast<uint32_t>(a.segment) << 16);
}
inline constexpr FarAddr far_of_spec(uint32_t spec) {
    return {static_cast<uint16_t>(spec & 0xffff), static_cast<uint16_t>(spec >> 16)};
}

// The host view of a fixed-up tree given by the far address of its root.
FormObject* tree_objects(FarAddr tree);
// Object k of a tree, or null when it would lie outside the data segment (a bad number).
FormObject* tree_object(FarAddr tree, int16_t k);

// Fixes up one embedded form in static storage: every object's position and size from
// resource form (cells and pixels) to pixels through the desktop, and each text object's spec
// to the far address of its TextInfo or text, taken in index order from `infos` and
// `text_table` (the form's texts, records of the data segment). `infos` is null for a form
// without boxed texts. Returns the far address of the root.
FarAddr form_fix_up(FormObject* tree, int16_t object_count, TextInfo* infos,
                    char* const* text_table);
