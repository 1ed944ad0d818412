// Background printing of the first job of the queue, a few characters per step. The file is
// read in 2048-byte blocks, opened and closed again for each, so no handle stays open between
// steps. A character the printer refuses stays the next one and is offered again at the next
// step; only what a printer accepted counts as printed. A formatted job has its tabs expanded
// to 8 columns and ends with a form feed; a form feed the printer keeps refusing is owed and
// offered again before anything else goes to that printer.
#include "accessory/platform/dos.h"
#include "accessory/platform/printer.h"
#include "accessory/platform/segment.h"
#include "accessory/spooler/spool_internal.h"
#include "accessory/spooler/spooler.h"

ACC_DATA constinit PrintState print_state = {};
ACC_DATA constinit uint8_t print_buffer[SPOOL_BLOCK] = {};
ACC_DATA constinit uint8_t spool_last_char[3] = {};
ACC_DATA constinit int16_t spool_ff_pending[3] = {};
ACC_DATA constinit uint16_t spool_printed = 0;

static constexpr int16_t SPOOL_CHARS_PER_STEP = 8;
static constexpr int16_t SPOOL_FF_TRIES = 8;
static constexpr int16_t SPOOL_TAB_WIDTH = 8;

static int16_t spool_offer(uint16_t printer, uint8_t ch) {
    if (printer > 2) printer = 0;
    printer_number = printer;
    if (printer_put(ch) == 0) return 0;
    spool_last_char[printer] = ch;
    return 1;
}

void spool_start_file(const char* path, int16_t format, uint16_t printer) {
    print_state.path = far_of(path);
    print_state.buffer = far_of(print_buffer);
    print_state.bytes_left = 0;
    print_state.position_low = 0;
    print_state.position_high = 0;
    print_state.at_end = 0;
    print_state.column = 0;
    print_state.failed = 0;
    print_state.format = format;
    print_state.printer = printer;
    spool_fill_buffer();
}

// A block that cannot be opened or read ends the file after what was printed, and marks the
// job as failed; a read error counts as nothing read.
void spool_fill_buffer() {
    print_state.bytes_left = 0;
    print_state.next = print_state.buffer.offset;
    const int16_t handle = os_open(print_state.path, 0);
    if (handle == 0) {
        print_state.at_end = 1;
        print_state.failed = 1;
        return;
    }
    const uint32_t position = uint32_t{print_state.position_high} << 16 | print_state.position_low;
    os_seek(handle, 0, static_cast<int32_t>(position));
    uint16_t n = os_regs.carry != 0 ? 0 : os_read(handle, SPOOL_BLOCK, print_state.buffer);
    if (os_regs.carry != 0 || n > SPOOL_BLOCK) {
        n = 0;
        print_state.failed = 1;
    }
    print_state.bytes_left = n;
    if (n != SPOOL_BLOCK) print_state.at_end = 1;
    const uint32_t after = position + n;
    print_state.position_low = static_cast<uint16_t>(after & 0xffff);
    print_state.position_high = static_cast<uint16_t>(after >> 16);
    os_close(handle);
}

// What a printing step keeps aside while it runs: the job's printer (0 for a number past the
// third), its mode and column, and the last character the printer took. Nothing the step calls
// looks at print_state, so the step reads it once and stores it back once.
struct SpoolPen {
    uint16_t printer;
    int16_t format;
    int16_t column;
    int16_t took;  // the printer took a character in this step
    uint8_t last;  // the last one it took
};

static int16_t spool_pen_offer(SpoolPen& pen, uint8_t ch) {
    if (printer_put(ch) == 0) return 0;
    pen.last = ch;
    pen.took = 1;
    return 1;
}

// A tab goes out one space per call; it is done with the space that reaches the tab stop. The
// column starts again after a carriage return or a line feed (a file with bare line feeds has
// its tabs where they belong). The stop is taken from the column modulo 8, so it is never
// more than 8 spaces away, however long a line has grown.
static int16_t spool_put_char(SpoolPen& pen, uint8_t ch) {
    if (pen.format == 0) return spool_pen_offer(pen, ch);
    if (ch == SPOOL_TAB) {
        const int16_t spaces = SPOOL_TAB_WIDTH - (pen.column & (SPOOL_TAB_WIDTH - 1));
        if (spool_pen_offer(pen, ' ') == 0) return 0;
        pen.column = static_cast<int16_t>(static_cast<uint16_t>(pen.column) + 1);
        return spaces == 1 ? 1 : 0;
    }
    if (spool_pen_offer(pen, ch) == 0) return 0;
    if (ch == SPOOL_CR || ch == SPOOL_LF) {
        pen.column = 0;
    } else if (ch >= 32) {
        pen.column = static_cast<int16_t>(static_cast<uint16_t>(pen.column) + 1);
    }
    return 1;
}

// Offers every form feed still owed. 1 when the printer of the job being printed still owes
// one: its page must come out before the job's first byte. Another printer's debt never holds
// the job up.
static int16_t spool_pay_form_feeds() {
    int16_t blocked = 0;
    for (uint16_t printer = 0; printer < 3; ++printer) {
        if (spool_ff_pending[printer] == 0) continue;
        if (spool_offer(printer, SPOOL_FF) == 1) {
            spool_ff_pending[printer] = 0;
        } else if (printer == print_state.printer) {
            blocked = 1;
        }
    }
    return blocked;
}

void spool_pay_owed() {
    spool_pay_form_feeds();
}

// The end of the last copy of a formatted job: its page is ejected before the job leaves the
// queue, one offer a step, so a busy printer delays the form feed but never loses it.
static int16_t spool_end_of_file() {
    const int16_t last_copy = spool_count > 0 && spool_copies[0] <= 1;
    if (print_state.format == 0 || !last_copy || spool_last_char[print_state.printer] == SPOOL_FF)
        return 0;
    return spool_offer(print_state.printer, SPOOL_FF) == 1 ? 0 : 1;
}

int16_t spool_print_step() {
    if ((spool_ff_pending[0] | spool_ff_pending[1] | spool_ff_pending[2]) != 0 &&
        spool_pay_form_feeds() == 1)
        return 1;
    if (print_state.bytes_left == 0) {
        if (print_state.at_end != 0) return spool_end_of_file();
        spool_fill_buffer();
        return 1;
    }
    // The place in the block, the column and the last character are kept aside for the step.
    SpoolPen pen = {print_state.printer <= 2 ? print_state.printer : uint16_t{0},
                    print_state.format, print_state.column, 0, 0};
    printer_number = pen.printer;
    const uint16_t base = print_state.buffer.offset;
    uint16_t next = print_state.next, left = print_state.bytes_left;
    for (int16_t i = 0; i < SPOOL_CHARS_PER_STEP && left != 0; ++i) {
        const uint16_t at = static_cast<uint16_t>(next - base);
        if (at >= SPOOL_BLOCK) {  // never so; the block is taken as done
            left = 0;
            break;
        }
        if (spool_put_char(pen, print_buffer[at]) == 0) break;
        next += 1;
        left -= 1;
    }
    print_state.next = next;
    print_state.bytes_left = left;
    print_state.column = pen.column;
    if (pen.took != 0) spool_last_char[pen.printer] = pen.last;
    return 1;
}

// Ejects the page of the job that leaves the queue, unless it already ends with a form feed.
// A printer that refuses it eight times in a row is owed it.
void spool_form_feed() {
    const uint16_t printer = print_state.printer <= 2 ? print_state.printer : 0;
    if (spool_last_char[printer] == SPOOL_FF) return;
    for (int16_t i = 0; i < SPOOL_FF_TRIES; ++i) {
        if (spool_offer(printer, SPOOL_FF) == 1) {
            spool_ff_pending[printer] = 0;
            return;
        }
    }
    spool_ff_pending[printer] = 1;
}

void spool_next_file() {
    if (spool_count == 0) return;
    if (print_state.failed != 0) spool_delete[0] = 0;  // never delete what was not all printed
    spool_copies[0] -= 1;
    if (spool_copies[0] > 0) {
        spool_start_file(spool_job_path(0), spool_format[0], spool_printer[0]);
    } else {
        spool_printed +=
            1;  // before the removal: the host then knows a delete is of a printed file
        spool_remove(0);
        if (spool_count > 0) spool_start_file(spool_job_path(0), spool_format[0], spool_printer[0]);
    }
    spool_redraw_object(SPOOL_LIST);
}
