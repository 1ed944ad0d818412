// Placeholder entry points until the Print Spooler is built.
#include "accessory/spooler/spooler.h"

#include "accessory/platform/segment.h"
#include "accessory/shell/object_tree.h"

// Keeps the spooler inert: the form is one invisible box without children, nothing here raises the
// job count, and requests are dropped without a reply.
ACC_DATA constinit int16_t spool_count = 0;

ACC_DATA constinit FormObject spool_stub_form[1] = {{-1, -1, -1, OBJ_IBOX, OF_LAST, 0, 0, 0, 0, 32, 32}};

FarAddr spool_init_form() { return far_of(spool_stub_form); }
// 0 reports the file as finished.
int16_t spool_print_step() { return 0; }
void spool_next_file() {}
void spool_list_click(int16_t, int16_t, int16_t, int16_t) {}
void spool_button(int16_t) {}
void spool_request(int16_t, FarAddr, int16_t, int16_t, int16_t) {}
void spool_reply(int16_t) {}
