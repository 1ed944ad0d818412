/*
 * Keeps the desktop's applications in the order they were added, handing out ids that count up
 * from 1, and finds them by linear search.
 */
#include "desktop/applications.h"

namespace desktop {

Application& Applications::add(std::string name, std::optional<uint16_t> segment) {
    Application app;
    app.id = next_id_++;
    app.name = std::move(name);
    app.segment = segment;
    apps_.push_back(std::move(app));
    return apps_.back();
}

Application* Applications::find(int16_t id) {
    for (auto& a : apps_)
        if (a.id == id) return &a;
    return nullptr;
}

// Host applications have an empty segment, which equals no number, so they are not found here.
Application* Applications::find_by_segment(uint16_t segment) {
    for (auto& a : apps_)
        if (a.segment == segment) return &a;
    return nullptr;
}

}  // namespace desktop
