#pragma once
// A fresh accessory per case with the real spooler, on a test DOS and test printers, and on a
// desktop whose object, box, alert and file-selector answers come from the test. Cases either
// call the spooler from the host (services that never wait work from there) or run the
// accessory's own loop in virtual time and talk to it by message.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accessory/platform/far.h"
#include "desktop/desktop.h"
#include "frontends/session/session.h"
#include "tests/spooler/spool_world.h"

namespace spool_test {

// What the desktop doubles answer and what they saw.
struct DeskAnswers {
    int16_t rubber_w = 0, rubber_h = 0;  // box_rubber
    std::vector<std::pair<int16_t, int16_t>> rubber_starts;
    std::string select_path = "C:\\*.*";  // file_select writes these back
    std::string select_name;
    int16_t select_ok = 1;
    int file_selects = 0;
    std::vector<std::string> alerts;
    std::vector<std::pair<int16_t, int16_t>> changes;  // obj_change: object, state
};
DeskAnswers& answers();

class SpoolTest : public ::testing::Test {
  protected:
    SpoolTest();
    void SetUp() override;

    desktop::Desktop& desk() { return session_.desktop(); }
    session::Scheduler& turns() { return session_.scheduler(); }
    machine::Machine& machine() { return session_.machine(); }
    World& world() { return *world_; }

    // A host application with a segment of its own for the paths it sends.
    desktop::Application& sender(int n);
    // The path written into sender n's segment: its far address and length.
    FarAddr put_path(int n, const std::string& path);
    // spool_request called from the host, as the dispatcher would.
    // The length word is the path's length unless given.
    void request(const std::string& path, int copies = 1, int delete_after = 0, int options = 0,
                 std::optional<int> length = std::nullopt);
    // MSG_PRINT_FILE from sender n to the accessory.
    void send_request(int n, const std::string& path, int copies = 1, int delete_after = 0,
                      int options = 0);
    // Printing steps from the host until the queue is empty; false if `max_steps` ran out.
    bool print_all(int max_steps = 2'000'000);
    // The accessory's loop in virtual time until the queue is empty and every reply came.
    bool run_until_idle(int max_minutes = 20'000);

    std::vector<std::string> queue() const;  // the jobs' paths, in order
    std::string line(int k) const;           // list line k as shown
    uint16_t state(int object) const;
    // Screen position of an object's centre, as the desktop doubles compute it.
    std::pair<int16_t, int16_t> centre(int object) const;
    std::vector<desktop::Message> replies(int n) const;

    session::Session session_;
    std::unique_ptr<World> world_;
    std::vector<uint16_t> sender_segments_;
    std::vector<int16_t> sender_ids_;
};

}  // namespace spool_test
