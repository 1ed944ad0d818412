// The modal dialogs as services: alert_show and file_select. The first entry opens the dialog
// over the screen and waits; each later entry (the host clicked or typed) hands the queued
// clicks and keys to it, and once it is answered the screen under it comes back and the
// results are written, never past the caller's buffers.
#include <memory>

#include "desktop/desktop.h"
#include "desktop/dialogs/alert.h"
#include "desktop/dialogs/file_selector.h"

namespace desktop {

namespace {

using machine::Completion;
constexpr uint32_t ALERT_TEXT_MOST = 1024;

bool is_open(Desktop& d, Application& app, int opcode) {
    return d.display().dialog && d.display().dialog_opcode == opcode &&
           app.wait.kind == PendingWait::Kind::modal;
}

Completion open_dialog(Desktop& d, Application& app, int opcode, std::unique_ptr<Dialog> dialog) {
    Display& display = d.display();
    display.under_dialog = display.screen().save(dialog->area());
    dialog->draw(display.screen());
    display.dialog = std::move(dialog);
    display.dialog_opcode = opcode;
    app.wait = {};
    app.wait.kind = PendingWait::Kind::modal;
    app.wait.modal_done = !app.input.empty();  // type-ahead is answered at the next turn
    return Completion::wait;
}

// Feeds the queued input to the open dialog; true once it is answered (the screen is then
// restored; the caller reads the results and closes it).
bool feed_dialog(Desktop& d, Application& app) {
    Display& display = d.display();
    bool answered = false;
    while (!answered && !app.input.empty()) {
        const InputEvent e = app.input.front();
        app.input.pop_front();
        answered = display.dialog->handle(e);
    }
    if (!answered) {
        // A dialog that changed its size (the file selector's notes) is drawn over what lay
        // under its new box.
        const Rect now = display.dialog->area();
        if (display.under_dialog && !(display.under_dialog->area == now)) {
            display.screen().restore(*display.under_dialog);
            display.under_dialog = display.screen().save(now);
        }
        display.dialog->draw(display.screen());
        app.wait.modal_done = false;
        return false;
    }
    if (display.under_dialog) display.screen().restore(*display.under_dialog);
    display.under_dialog.reset();
    app.wait = {};
    return true;
}

void close_dialog(Desktop& d) {
    d.display().dialog.reset();
    d.display().dialog_opcode = 0;
}

std::string read_text(Desktop& d, machine::FarAddress at, uint32_t most, const char* what) {
    auto t = d.memory().read_text(at, most, what);
    if (!t.terminated)
        d.fault(std::string(what) + " is not terminated within " + std::to_string(most) +
                " characters");
    return t.text;
}

// Writes `text` and its terminator, cut to fit `size` bytes.
void write_text(Desktop& d, machine::FarAddress at, const std::string& text, std::size_t size,
                const char* what) {
    std::vector<uint8_t> bytes(text.begin(), text.begin() + std::min(text.size(), size - 1));
    bytes.push_back(0);
    d.memory().write(at, bytes, what);
}

Completion alert_show(Desktop& d, ServiceCall& call, Application& app) {
    if (!is_open(d, app, 52)) {
        AlertText text = parse_alert(read_text(d, call.addr(0), ALERT_TEXT_MOST, "alert text"));
        for (const auto& p : text.problems) d.fault("alert_show: " + p);
        std::string line = "alert:";
        for (const auto& l : text.lines) line += " " + l;
        for (const auto& b : text.buttons) line += " [" + b + "]";
        d.say(line);
        return open_dialog(d, app, 52, std::make_unique<Alert>(std::move(text), call.in(0)));
    }
    if (!feed_dialog(d, app)) return Completion::wait;
    const int chosen = static_cast<Alert&>(*d.display().dialog).chosen();
    close_dialog(d);
    d.say("alert answered with button " + std::to_string(chosen));
    call.out(0, static_cast<int16_t>(chosen));
    return Completion::done;
}

Completion file_select(Desktop& d, ServiceCall& call, Application& app) {
    if (!is_open(d, app, 90)) {
        const std::string path =
            read_text(d, call.addr(0), FileSelector::PATH_LENGTH, "selector path");
        const std::string name =
            read_text(d, call.addr(1), FileSelector::NAME_SIZE - 1, "selector name");
        d.say("file selector: " + path);
        return open_dialog(d, app, 90,
                           std::make_unique<FileSelector>(d.display().file_source(), path, name));
    }
    if (!feed_dialog(d, app)) return Completion::wait;
    const auto& selector = static_cast<FileSelector&>(*d.display().dialog);
    write_text(d, call.addr(0), selector.path(), FileSelector::PATH_SIZE, "selector path");
    write_text(d, call.addr(1), selector.name(), FileSelector::NAME_SIZE, "selector name");
    const bool ok = selector.answered_ok();
    d.say(std::string("file selector answered ") + (ok ? "OK: " : "Cancel: ") + selector.path() +
          " " + selector.name());
    close_dialog(d);
    call.out(0, 1);
    call.out(1, ok ? 1 : 0);
    return Completion::done;
}

}  // namespace

void install_dialog_services(Desktop& d) {
    d.install(OP_ALERT_SHOW, alert_show);
    d.install(OP_FILE_SELECT, file_select);
}

}  // namespace desktop
