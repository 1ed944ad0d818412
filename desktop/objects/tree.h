#pragma once
// An object tree read from machine memory, byte for byte: 24-byte records from the root's far
// address up to the first with OF_LAST. The tree is only trusted as far as it is sound: a link
// out of range, a sibling chain that loops or a record past the end of the segment is noted as
// a problem and treated as absent, so walking never hangs and never reads outside memory.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop/geometry.h"
#include "machine/far_address.h"
#include "machine/memory.h"

namespace desktop {

inline constexpr uint16_t OBJ_BOX = 20, OBJ_BOXTEXT = 22, OBJ_IBOX = 25, OBJ_BUTTON = 26,
                          OBJ_BOXCHAR = 27, OBJ_STRING = 28;
inline constexpr uint16_t OF_SELECTABLE = 0x01, OF_DEFAULT = 0x02, OF_EXIT = 0x04, OF_LAST = 0x20;
inline constexpr uint16_t OS_SELECTED = 0x01, OS_DISABLED = 0x08, OS_SHADOWED = 0x20;
inline constexpr int OBJECT_SIZE = 24;
// No real form comes near this; it bounds the reading of a tree that lacks OF_LAST.
inline constexpr int MAX_OBJECTS = 1024;
// Forms nest a few levels; walks stop below this many, so that a tree nested as deep as it has
// objects cannot exhaust the stack the services run on.
inline constexpr int MAX_NESTING = 32;

struct ObjectRecord {
    int16_t next = -1, head = -1, tail = -1;
    uint16_t type = 0, flags = 0, state = 0;
    uint32_t spec = 0;
    int16_t x = 0, y = 0, w = 0, h = 0;
};

struct Point {
    int16_t x = 0, y = 0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

class Tree {
  public:
    Tree(machine::Memory& memory, machine::FarAddress root);

    machine::Memory& memory() { return memory_; }
    int count() const { return static_cast<int>(objects_.size()); }
    bool has(int index) const { return index >= 0 && index < count(); }
    const ObjectRecord& object(int index) const { return objects_[index]; }
    machine::FarAddress address(int index) const;

    // The children of `index` in sibling order, as far as the chain is sound.
    std::vector<int> children(int index);
    std::optional<int> parent(int index);
    // Screen position of the object's top left corner: its own x, y and its ancestors'.
    std::optional<Point> offset(int index);
    std::optional<Rect> screen_rect(int index);

    bool set_state(int index, uint16_t state);
    bool set_geometry(int index, int16_t x, int16_t y, int16_t w, int16_t h);

    // What was found wrong, each problem once.
    const std::vector<std::string>& problems() const { return problems_; }
    void problem(const std::string& what);

  private:
    machine::Memory& memory_;
    machine::FarAddress root_;
    std::vector<ObjectRecord> objects_;
    std::vector<std::string> problems_;
};

}  // namespace desktop
