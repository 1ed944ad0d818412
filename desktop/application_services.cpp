// Attach, messages between applications, the accessory menu, character cells and the screen
// bracket.
#include <string>

#include "desktop/desktop.h"

namespace desktop {

namespace {

using machine::Completion;
constexpr int GLOBAL_PLANES_WORD = 10;

// on_trap has already registered the caller by its data segment before this runs, so attaching
// only reports the id it was given. The planes count goes to byte offset 20 of the global array,
// since words are two bytes.
Completion app_attach(Desktop& d, ServiceCall& call, Application& app) {
    // The global array: word 10 carries the number of colour planes.
    d.memory().write_word(call.global().plus(2 * GLOBAL_PLANES_WORD),
                          static_cast<uint16_t>(d.config().colour_planes), "global array");
    call.out(0, app.id);
    return Completion::done;
}

// Takes the receiver's id in in(0), the length in bytes in in(1) and the message's address in
// addr(0). Word i is read from offset 2 * i, so word 3 comes from bytes 6 and 7. The answer is 0
// when no application has the receiver's id.
Completion app_send(Desktop& d, ServiceCall& call, Application& app) {
    const int length = call.in(1);
    if (length != 16) d.fault("app_send of " + std::to_string(length) + " bytes");
    Message m;
    for (int i = 0; i < 8; ++i)
        m.words[i] = static_cast<int16_t>(
            d.memory().read_word(call.addr(0).plus(static_cast<uint16_t>(2 * i)), "message"));
    call.out(0, d.send(app.id, call.in(0), m) ? 1 : 0);
    return Completion::done;
}

Completion menu_add_accessory(Desktop& d, ServiceCall& call, Application&) {
    const auto text = d.memory().read_text(call.addr(0), 80, "menu entry text");
    if (!text.terminated) d.fault("menu entry text is not terminated");
    call.out(0, d.add_menu_entry(call.in(0), text.text));
    return Completion::done;
}

// The second pair is a box around the cell, two wider and three higher than the character itself.
Completion char_metrics(Desktop&, ServiceCall& call, Application&) {
    call.out(0, 1);
    call.out(1, CELL_WIDTH);
    call.out(2, CELL_HEIGHT);
    call.out(3, CELL_WIDTH + 2);
    call.out(4, CELL_HEIGHT + 3);
    return Completion::done;
}

// Mode 1 opens a bracket and mode 0 closes one. The answer is 1 for every mode, also after a
// fault.
Completion win_update(Desktop& d, ServiceCall& call, Application&) {
    if (call.in(0) == 1) {
        d.begin_update();
    } else if (call.in(0) == 0) {
        d.end_update();
    } else {
        d.fault("win_update mode " + std::to_string(call.in(0)));
    }
    call.out(0, 1);
    return Completion::done;
}

}  // namespace

void install_application_services(Desktop& d) {
    d.install(OP_APP_ATTACH, app_attach);
    d.install(OP_APP_SEND, app_send);
    d.install(OP_MENU_ADD_ACCESSORY, menu_add_accessory);
    d.install(OP_CHAR_METRICS, char_metrics);
    d.install(OP_WIN_UPDATE, win_update);
}

}  // namespace desktop
