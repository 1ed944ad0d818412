// The Print Spooler's form and window as the shell opens them, records of the data segment.
#include "accessory/spooler/spooler.h"

#include "accessory/platform/segment.h"

ACC_DATA constinit FarAddr spool_tree = {};
ACC_DATA constinit int16_t spool_window = 0;
ACC_DATA constinit char spool_title[] = " Print Spooler ";
ACC_DATA constinit char spool_menu_text[] = "  Print Spooler";
ACC_DATA constinit int16_t spool_menu_id = 0;
