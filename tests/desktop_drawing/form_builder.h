#pragma once
// Object trees, texts and TextInfo records written byte for byte into a segment of the
// machine's memory, as an application's forms lie there.
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/objects/tree.h"
#include "machine/machine.h"

namespace drawing_test {

using desktop::ObjectRecord;
using machine::FarAddress;

inline constexpr uint16_t FORMS = 0x3000;

// A packed box value: character, border thickness, colour word.
constexpr uint32_t box(uint8_t character, int8_t thickness, uint16_t colour) {
    return (uint32_t{character} << 24) | (uint32_t{static_cast<uint8_t>(thickness)} << 16) | colour;
}

class FormBuilder {
  public:
    explicit FormBuilder(machine::Machine& m) : memory_(m.memory()) {
        if (!memory_.is_mapped(FORMS)) memory_.map_owned(FORMS, 0x10000, "forms");
    }
    // A zero-terminated text; answers its address.
    FarAddress text(const std::string& t);
    // A TextInfo for a boxed text.
    FarAddress text_info(FarAddress text, int16_t justify, uint16_t colour, int16_t thickness);
    // The records at `at`, index 0 first.
    FarAddress tree(const std::vector<ObjectRecord>& objects, uint16_t at = 0x8000);

  private:
    machine::Memory& memory_;
    uint16_t free_ = 0x0100;
};

// A form like the tools' own: a shadowed root box with a right-aligned display, keys (one
// selected), buttons (one disabled), a patterned box with a clock symbol, and a string. The
// colours are those of a colour screen, or the hollow ones of a monochrome screen.
FarAddress typical_form(FormBuilder& b, int16_t x, int16_t y, bool colour = true);

}  // namespace drawing_test
