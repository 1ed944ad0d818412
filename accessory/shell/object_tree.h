#pragma once
// The records of the embedded forms, exchanged with the desktop byte for byte: an object tree
// is a contiguous array of FormObject linked by next, head and tail, root at index 0.
#include <cstddef>
#include <cstdint>

#include "accessory/platform/far.h"

struct FormObject {
    int16_t next;   // next sibling; for the last child its parent; -1 for the root
    int16_t head;   // first child, -1 if none
    int16_t tail;   // last child, -1 if none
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

// The host view of a fixed-up tree given by the far address of its root.
FormObject* tree_objects(FarAddr tree);
