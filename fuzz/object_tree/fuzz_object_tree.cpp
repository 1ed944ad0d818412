// libFuzzer target: any bytes as a segment holding an object tree (the first two bytes give
// the root's offset) and as an alert text. Drawing, hit-testing and locating must end and
// stay inside memory and the screen whatever the records say.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "desktop/dialogs/alert.h"
#include "desktop/objects/object_draw.h"
#include "desktop/objects/tree.h"
#include "machine/machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2 || size > 0x10000 + 2) return 0;
    machine::Machine m;
    auto segment = m.memory().map_owned(0x3000, static_cast<uint32_t>(size - 2), "fuzz");
    std::copy(data + 2, data + size, segment.begin());
    const uint16_t root = static_cast<uint16_t>(data[0] | (data[1] << 8));
    desktop::Tree tree(m.memory(), {root, 0x3000});
    desktop::Screen screen(4);
    desktop::draw_objects(screen, tree, 0, 8, {-20, -20, 700, 500});
    for (int i = 0; i < tree.count(); ++i) {
        desktop::find_object(tree, i, 8, 100, 100);
        tree.offset(i);
    }
    desktop::parse_alert(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
