// The object tree fuzz target: any bytes as a segment holding an object tree (the first two
// bytes give the root's offset) and as an alert text. Drawing, hit-testing and locating must
// end and stay inside memory and the screen whatever the records say.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "desktop/dialogs/alert.h"
#include "desktop/objects/object_draw.h"
#include "desktop/objects/tree.h"
#include "fuzz/support/fuzz_target.h"
#include "fuzz/support/random_bytes.h"
#include "machine/machine.h"

namespace {
constexpr uint16_t TREE_SEGMENT = 0x3000;
}

void fuzz_one(const uint8_t* data, std::size_t size) {
    if (size < 2 || size > 0x10000 + 2) return;
    machine::Machine m;
    auto segment = m.memory().map_owned(TREE_SEGMENT, static_cast<uint32_t>(size - 2), "fuzz");
    std::copy(data + 2, data + size, segment.begin());
    const uint16_t root = static_cast<uint16_t>(data[0] | (data[1] << 8));
    desktop::Tree tree(m.memory(), {root, TREE_SEGMENT});
    desktop::Screen screen(4);
    desktop::draw_objects(screen, tree, 0, 8, {-20, -20, 700, 500});
    for (int i = 0; i < tree.count(); ++i) {
        desktop::find_object(tree, i, 8, 100, 100);
        tree.offset(i);
    }
    desktop::parse_alert(std::string(reinterpret_cast<const char*>(data), size));
}

const int fuzz_random_inputs = 3000;

// A root near the start, then records whose links mostly stay among the records, of the
// known types, with texts that point into the segment, around the screen's edges.
std::vector<uint8_t> fuzz_random_input(std::mt19937_64& random) {
    fuzz::RandomBytes out(random);
    const int objects = 1 + static_cast<int>(out.below(12));
    const uint16_t tail_bytes = static_cast<uint16_t>(out.below(64));
    const uint32_t size = static_cast<uint32_t>(objects * desktop::OBJECT_SIZE + tail_bytes);
    out.u16(static_cast<uint16_t>(out.below(4) == 0 ? out.below(size + 8) : 0));
    const auto link = [&]() -> uint16_t {
        return static_cast<uint16_t>(out.below(3) == 0 ? 0xFFFF : out.below(objects + 2));
    };
    constexpr uint16_t types[] = {desktop::OBJ_BOX,
                                  desktop::OBJ_BOXTEXT,
                                  desktop::OBJ_IBOX,
                                  desktop::OBJ_BUTTON,
                                  desktop::OBJ_BOXCHAR,
                                  desktop::OBJ_STRING,
                                  0,
                                  21,
                                  0xFFFF};
    for (int i = 0; i < objects; ++i) {
        out.u16(link()), out.u16(link()), out.u16(link());
        out.u16(types[out.below(std::size(types))]);
        uint16_t flags = static_cast<uint16_t>(out.below(8) == 0 ? random() : random() & 0x07);
        if (i == objects - 1 && out.below(4) != 0) flags |= desktop::OF_LAST;
        out.u16(flags);
        out.u16(static_cast<uint16_t>(out.below(4) == 0 ? random() : random() & 0x29));
        out.u16(static_cast<uint16_t>(out.below(4) == 0 ? random() : out.below(size + 4)));
        out.u16(out.below(4) == 0 ? static_cast<uint16_t>(random()) : TREE_SEGMENT);
        for (int k = 0; k < 4; ++k) {
            const int16_t edges[] = {0, 1, -1, 8, 16, 320, 639, 640, 400, -32768, 32767};
            out.u16(static_cast<uint16_t>(out.below(3) == 0
                                              ? edges[out.below(std::size(edges))]
                                              : static_cast<int16_t>(out.below(200))));
        }
    }
    for (uint16_t i = 0; i < tail_bytes; ++i)
        out.u8(static_cast<uint8_t>(out.below(2) ? ' ' + out.below(95) : random()));
    return out.bytes();
}
