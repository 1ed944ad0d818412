// Window services. Until the window manager is built only the desktop's own window answers:
// its work area and the handle on top.
#include <string>

#include "desktop/desktop.h"

namespace desktop {

namespace {

using machine::Completion;
constexpr int16_t WIN_WORK_AREA = 4, WIN_TOP = 10;

Completion win_get(Desktop& d, ServiceCall& call, Application&) {
    const int16_t handle = call.in(0), field = call.in(1);
    call.out(0, 1);
    if (handle == 0 && field == WIN_WORK_AREA) {
        call.out(1, WORK_AREA.x);
        call.out(2, WORK_AREA.y);
        call.out(3, WORK_AREA.w);
        call.out(4, WORK_AREA.h);
    } else if (handle == 0 && field == WIN_TOP) {
        call.out(1, d.top_window());
    } else {
        d.fault("win_get of window " + std::to_string(handle) + " field " +
                std::to_string(field) + " is not served");
        call.out(0, 0);
    }
    return Completion::done;
}

}  // namespace

void install_window_services(Desktop& d) { d.install(104, win_get); }

}  // namespace desktop
