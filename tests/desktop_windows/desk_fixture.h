#pragma once
// A desktop with two host applications, windows opened for them through the desktop, and the
// messages each received.
#include <gtest/gtest.h>

#include <vector>

#include "desktop/desktop.h"

namespace desktop_test {

using desktop::Rect;

inline constexpr int16_t TOOL = 0x0B;

class DeskTest : public ::testing::Test {
  protected:
    machine::Machine machine;
    desktop::Desktop desk{machine};
    desktop::Application& one = desk.add_host_application("one");
    desktop::Application& two = desk.add_host_application("two");

    int16_t open(desktop::Application& app, Rect outer, int16_t kind = TOOL) {
        const int16_t h = desk.windows().create(app.id, kind, outer);
        desk.change_windows([&](desktop::WindowManager& m) { return m.open(h, outer); }, h);
        return h;
    }
    // The messages waiting for `app`, taken.
    static std::vector<desktop::Message> take(desktop::Application& app) {
        std::vector<desktop::Message> all(app.messages.begin(), app.messages.end());
        app.messages.clear();
        return all;
    }
    static desktop::Message msg(int16_t code, int16_t handle, Rect r = {}) {
        return {{code, 0, 0, handle, r.x, r.y, r.w, r.h}};
    }
    void drain() {
        take(one);
        take(two);
    }
};

}  // namespace desktop_test

namespace desktop {
inline void PrintTo(const Message& m, std::ostream* os) {
    *os << "[";
    for (int16_t w : m.words) *os << w << " ";
    *os << "]";
}
}  // namespace desktop
