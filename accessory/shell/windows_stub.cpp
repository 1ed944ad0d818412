// Placeholder until the tool windows are built: messages are consumed and ignored.
#include "accessory/shell/shell_state.h"
#include "accessory/shell/windows.h"

void dispatch_message() { message_buffer.word[0] = 0; }
void window_redraw(int16_t, int16_t, int16_t, Rect) {}
int16_t align_x16(int16_t x) { return x; }
int16_t rect_intersect(int16_t, int16_t, int16_t, int16_t, Rect&) { return 0; }
