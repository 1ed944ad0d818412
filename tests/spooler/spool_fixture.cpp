/*
 * Runs the spooler on a test session whose object, alert, rubber box and file selector services
 * are replaced by small fakes working on the object tree in emulated memory. The fakes take their
 * preset results from one shared answers record and log calls in it, and tests reach the same
 * record through answers(). SetUp clears that record, installs the fakes and only then starts the
 * session. Jobs enter either by a direct call or as a message for the accessory's own loop; both
 * ways first write the path into a sender's memory.
 */
#include "tests/spooler/spool_fixture.h"

#include "accessory/platform/segment.h"
#include "accessory/spooler/spool_internal.h"
#include "accessory/spooler/spooler.h"
#include "desktop/geometry.h"

namespace spool_test {

namespace {

using desktop::Application;
using desktop::Desktop;
using desktop::ServiceCall;
using machine::Completion;
using machine::FarAddress;

DeskAnswers the_answers;
constexpr uint16_t OBJECT_SIZE = 24;

FarAddress object_at(FarAddress tree, int16_t k) {
    return tree.plus(static_cast<uint16_t>(OBJECT_SIZE * k));
}
// Word offsets used below: 0 next, 2 first child, 4 last child, 10 state, 16 and 18 position, 20
// and 22 size. Objects lie back to back, so object 3 starts 72 bytes into the tree.
int16_t field(Desktop& d, FarAddress tree, int16_t k, uint16_t offset) {
    return static_cast<int16_t>(d.memory().read_word(object_at(tree, k).plus(offset)));
}

// The parent of object k: follow next until a link leads to an object whose tail is the last
// one visited.
int16_t parent_of(Desktop& d, FarAddress tree, int16_t k) {
    // The bound ends the walk on a damaged chain; the result is then -1, the same as for the root.
    for (int guard = 0; guard < 64; ++guard) {
        const int16_t n = field(d, tree, k, 0);
        if (n < 0) return -1;
        if (field(d, tree, n, 4) == k) return n;
        k = n;
    }
    return -1;
}

void offset_of(Desktop& d, FarAddress tree, int16_t k, int16_t& x, int16_t& y) {
    x = y = 0;
    for (int16_t i = k; i >= 0; i = parent_of(d, tree, i)) {
        x = static_cast<int16_t>(x + field(d, tree, i, 16));
        y = static_cast<int16_t>(y + field(d, tree, i, 18));
    }
}

// Returns the deepest object under the point, or -1 outside k. Children are tried only when the
// point lies inside their parent.
int16_t find(Desktop& d, FarAddress tree, int16_t k, int depth, int16_t px, int16_t py) {
    int16_t x = 0, y = 0;
    offset_of(d, tree, k, x, y);
    // Right and bottom edges are exclusive: an object at x 10 and 8 wide is hit at 17 but not at
    // 18.
    if (px < x || py < y || px >= x + field(d, tree, k, 20) || py >= y + field(d, tree, k, 22))
        return -1;
    int16_t found = k;
    if (depth == 0) return found;
    // The last child's next link leads back to k, which ends the loop. A later sibling overrides
    // an earlier one where they overlap.
    for (int16_t c = field(d, tree, k, 2); c >= 0 && c != k; c = field(d, tree, c, 0)) {
        const int16_t below = find(d, tree, c, depth - 1, px, py);
        if (below >= 0) found = below;
    }
    return found;
}

Completion fake_obj_fix(Desktop& d, ServiceCall& call, Application&) {
    const FarAddress o = object_at(call.addr(0), call.in(0));
    const int cells[4] = {desktop::CELL_WIDTH, desktop::CELL_HEIGHT, desktop::CELL_WIDTH,
                          desktop::CELL_HEIGHT};
    // The low byte counts character cells, the high byte adds pixels: 0x0314 with 8-pixel cells
    // gives 20 * 8 + 3 = 163. A second pass over the same object would scale the pixels again.
    for (uint16_t i = 0; i < 4; ++i) {
        const uint16_t v = d.memory().read_word(o.plus(16 + 2 * i));
        d.memory().write_word(o.plus(16 + 2 * i),
                              static_cast<uint16_t>((v & 0xff) * cells[i] + (v >> 8)));
    }
    call.out(0, 1);
    return Completion::done;
}

Completion fake_obj_offset(Desktop& d, ServiceCall& call, Application&) {
    int16_t x = 0, y = 0;
    offset_of(d, call.addr(0), call.in(0), x, y);
    call.out(0, 1);
    call.out(1, x);
    call.out(2, y);
    return Completion::done;
}

Completion fake_obj_find(Desktop& d, ServiceCall& call, Application&) {
    call.out(0, find(d, call.addr(0), call.in(0), call.in(1), call.in(2), call.in(3)));
    return Completion::done;
}

// Stores the new state in the tree, where the tests read it back, and logs the change; nothing is
// drawn.
Completion fake_obj_change(Desktop& d, ServiceCall& call, Application&) {
    d.memory().write_word(object_at(call.addr(0), call.in(0)).plus(10),
                          static_cast<uint16_t>(call.in(6)));
    the_answers.changes.emplace_back(call.in(0), call.in(6));
    call.out(0, 1);
    return Completion::done;
}

Completion fake_done(Desktop&, ServiceCall& call, Application&) {
    call.out(0, 1);
    return Completion::done;
}

// Returns the preset size at once, so a test sets the extent of the drag beforehand.
Completion fake_box_rubber(Desktop&, ServiceCall& call, Application&) {
    the_answers.rubber_starts.emplace_back(call.in(0), call.in(1));
    call.out(0, 1);
    call.out(1, the_answers.rubber_w);
    call.out(2, the_answers.rubber_h);
    return Completion::done;
}

Completion fake_alert(Desktop& d, ServiceCall& call, Application&) {
    the_answers.alerts.push_back(d.memory().read_text(call.addr(0), 400).text);
    call.out(0, 1);
    return Completion::done;
}

// Needs room for the text and its closing zero. Bytes after that zero keep their old content.
void write_text(Desktop& d, FarAddress at, const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    d.memory().write(at, bytes);
}

// Path and name are written even when select_ok is 0, so a cancelled selection also hands back
// text.
Completion fake_file_select(Desktop& d, ServiceCall& call, Application&) {
    ++the_answers.file_selects;
    write_text(d, call.addr(0), the_answers.select_path);
    write_text(d, call.addr(1), the_answers.select_name);
    call.out(0, 1);
    call.out(1, the_answers.select_ok);
    return Completion::done;
}

}  // namespace

DeskAnswers& answers() {
    return the_answers;
}

// The world is built on the session's machine, so session_ has to be constructed first.
SpoolTest::SpoolTest() : world_(std::make_unique<World>(session_.machine())) {}

void SpoolTest::SetUp() {
    the_answers = {};
    desk().install(desktop::OP_OBJ_FIX, fake_obj_fix);
    desk().install(desktop::OP_OBJ_OFFSET, fake_obj_offset);
    desk().install(desktop::OP_OBJ_FIND, fake_obj_find);
    desk().install(desktop::OP_OBJ_CHANGE, fake_obj_change);
    desk().install(desktop::OP_OBJ_DRAW, fake_done);
    desk().install(desktop::OP_ALERT_SHOW, fake_alert);
    desk().install(desktop::OP_BOX_RUBBER, fake_box_rubber);
    desk().install(desktop::OP_FILE_SELECT, fake_file_select);
    session_.start();
}

Application& SpoolTest::sender(int n) {
    // Creates every sender up to n, so ids and segments stay in step and share one index.
    while (static_cast<int>(sender_ids_.size()) <= n) {
        Application& app = desk().add_host_application("sender");
        const uint16_t segment = machine().memory().free_segment(0x3000);
        machine().memory().map_owned(segment, 256, "sender paths");
        sender_ids_.push_back(app.id);
        sender_segments_.push_back(segment);
    }
    return *desk().applications().find(sender_ids_[n]);
}

// Each sender has a single path buffer. A second path overwrites the first, so let the accessory
// read one request before the same sender makes another.
FarAddr SpoolTest::put_path(int n, const std::string& path) {
    sender(n);
    const FarAddress at{0x10, sender_segments_[n]};
    write_text(desk(), at, path);
    return {at.offset, at.segment};
}

// Bypasses the message loop. An explicit length may differ from the text's: 8 with
// "C:\A.TXTGARBAGE" queues "C:\A.TXT".
void SpoolTest::request(const std::string& path, int copies, int delete_after, int options,
                        std::optional<int> length) {
    const FarAddr at = put_path(0, path);
    spool_request(static_cast<int16_t>(length.value_or(static_cast<int>(path.size()))), at,
                  static_cast<int16_t>(copies), static_cast<int16_t>(delete_after),
                  static_cast<int16_t>(options));
}

void SpoolTest::send_request(int n, const std::string& path, int copies, int delete_after,
                             int options) {
    const FarAddr at = put_path(n, path);
    desktop::Message m;
    // The message carries only the path's length, without the closing zero, and its address; the
    // text stays in the sender's memory.
    m.words = {MSG_PRINT_FILE,
               sender(n).id,
               static_cast<int16_t>(options),
               static_cast<int16_t>(path.size()),
               static_cast<int16_t>(at.offset),
               static_cast<int16_t>(at.segment),
               static_cast<int16_t>(copies),
               static_cast<int16_t>(delete_after)};
    desk().send(sender(n).id, desk().guest()->id, m);
}

// Drives the printing steps without the accessory's loop. A step returning 0 moves on to the next
// file, and max_steps ends the wait when a printer stays off line.
bool SpoolTest::print_all(int max_steps) {
    for (int i = 0; i < max_steps && spool_count > 0; ++i)
        if (spool_print_step() == 0) spool_next_file();
    return spool_count == 0;
}

// A minute at a time: a loop that is not polling makes one pass a minute.
bool SpoolTest::run_until_idle(int max_minutes) {
    for (int t = 0; t < max_minutes; ++t) {
        turns().run_for_ms(60'000);
        // An empty queue alone is not enough, since a request may still be waiting unread among
        // the accessory's messages.
        if (spool_count == 0 && desk().guest()->messages.empty()) return true;
    }
    return false;
}

std::vector<std::string> SpoolTest::queue() const {
    std::vector<std::string> paths;
    for (int16_t k = 0; k < spool_count; ++k) paths.emplace_back(spool_job_path(k));
    return paths;
}

std::string SpoolTest::line(int k) const {
    return spool_lines[k];
}
uint16_t SpoolTest::state(int object) const {
    return spool_form[object].state;
}

std::pair<int16_t, int16_t> SpoolTest::centre(int object) const {
    const FormObject* tree = tree_objects(spool_tree);
    int16_t x = tree[0].x, y = tree[0].y;
    // List lines are placed relative to the list, other objects directly to the root. With the
    // root at x 100, the list at 16 and a line at 0 that is 112 wide, the centre is 100 + 16 + 0 +
    // 56 = 172.
    if (object >= SPOOL_FIRST_LINE && object <= SPOOL_LAST_LINE) {
        x = static_cast<int16_t>(x + tree[SPOOL_LIST].x);
        y = static_cast<int16_t>(y + tree[SPOOL_LIST].y);
    }
    // The root's own position is already the starting value and must not be added twice.
    if (object != 0) {
        x = static_cast<int16_t>(x + tree[object].x);
        y = static_cast<int16_t>(y + tree[object].y);
    }
    return {static_cast<int16_t>(x + tree[object].width / 2),
            static_cast<int16_t>(y + tree[object].height / 2)};
}

std::vector<desktop::Message> SpoolTest::replies(int n) const {
    // Copies the messages without taking them, so replies add up over a test. The cast is needed
    // because sender() may create the application.
    const auto& q = const_cast<SpoolTest*>(this)->sender(n).messages;
    return {q.begin(), q.end()};
}

}  // namespace spool_test
