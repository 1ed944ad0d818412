// Print requests from other applications: the path is copied out of the sender's memory into
// a free path buffer and the job is appended to the queue; every sender gets a reply, whether
// its job was queued or not.
#include "accessory/forms/desk.h"
#include "accessory/platform/app_ops.h"
#include "accessory/platform/cpu.h"
#include "accessory/platform/segment.h"
#include "accessory/spooler/spool_internal.h"
#include "accessory/spooler/spooler.h"

ACC_DATA constinit MessageBuffer spool_ack_message = {};

// Queues the job if it can: a path of 1 to 71 characters that can be read, and a free buffer.
// The copy is terminated at the given length, so nothing of an earlier path stays behind it.
static void spool_queue_job(uint16_t length, FarAddr path, uint16_t copies, int16_t delete_after,
                            uint16_t options) {
    if (length == 0 || length >= SPOOL_PATH_SIZE || spool_count >= SPOOL_JOBS) return;
    char* buffer = spool_free_path();
    if (buffer == nullptr) return;
    if (far_copy(far_of(buffer), path, length) == 0) {
        buffer[0] = 0;
        return;
    }
    buffer[length] = 0;
    if (buffer[0] == 0) return;  // an empty path: the buffer stays free
    const uint16_t printer = (options & PRINT_PORT_MASK) <= 2 ? (options & PRINT_PORT_MASK) : 0;
    const int16_t format = (options & PRINT_UNFORMATTED) != 0 ? 0 : 1;
    const int16_t k = spool_count;
    spool_path[k] = far_of(buffer).offset;
    spool_delete[k] = delete_after;
    spool_format[k] = format;
    spool_copies[k] = copies == 0 ? 1 : copies;  // no copies asked for: print it once
    spool_printer[k] = printer;
    if (k == 0) spool_start_file(buffer, format, printer);
    spool_count += 1;
}

void spool_request(int16_t path_length, FarAddr path, int16_t copies, int16_t delete_after,
                   int16_t options) {
    spool_queue_job(static_cast<uint16_t>(path_length), path, static_cast<uint16_t>(copies),
                    delete_after, static_cast<uint16_t>(options));
    // The list first: a turn of the host between the two redraws (the Clock's tick waits)
    // then shows the new job with the buttons not yet updated, never an enabled "Delete Name"
    // over an empty list.
    spool_redraw_object(SPOOL_LIST);
    spool_update_buttons();
}

void spool_reply(int16_t sender) {
    spool_ack_message = {{MSG_PRINT_ACK, app_id, 0, 0, 0, 0, 0, 0}};
    app_send(sender, &spool_ack_message);
}
