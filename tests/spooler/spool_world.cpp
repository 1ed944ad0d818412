/*
 * Answers the DOS and printer interrupts from memory, so a test can lay out files and printer
 * faults beforehand and read back what happened. The constructor hooks both interrupts; after that
 * a call lands in dos() or printer() with the caller's registers, which also carry the answer
 * back. Names from the caller pass through canonical() before they meet the files map, so a test
 * has to store its files under names of that form. An open file is a name and a position under a
 * handle number, and its bytes are looked up afresh at each read.
 */
#include "tests/spooler/spool_world.h"

#include <algorithm>
#include <cctype>

namespace spool_test {

using machine::Completion;
using machine::Registers;

World::World(machine::Machine& machine) : machine_(machine) {
    // Both handlers capture this, so the World must outlive any interrupt the machine still
    // delivers and must not be replaced by a copy.
    machine.install_interrupt(0x21, "test DOS", [this](Registers& r) { return dos(r); });
    machine.install_interrupt(0x17, "test printers", [this](Registers& r) { return printer(r); });
}

std::string World::canonical(std::string path) {
    for (char& c : path) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // No current directory is added: "a.txt" becomes "C:A.TXT", a different key from "C:\A.TXT".
    if (path.size() < 2 || path[1] != ':') path = "C:" + path;
    return path;
}

std::string World::text_at(uint16_t segment, uint16_t offset) {
    return machine_.memory().read_text({offset, segment}, 128, "test DOS name").text;
}

// '*' matches the rest of the name or extension part, '?' one character, as DOS does.
bool World::matches(const std::string& pattern, const std::string& name) const {
    // "C:\DIR\A.TXT" splits into "C:\DIR\", "A" and "TXT". With no separator, npos + 1 wraps to 0,
    // which leaves the directory empty and the whole string as the file.
    auto split = [](const std::string& s) {
        const auto slash = s.find_last_of("\\:");
        const std::string dir = s.substr(0, slash + 1), file = s.substr(slash + 1);
        const auto dot = file.find('.');
        return std::vector<std::string>{dir, file.substr(0, dot),
                                        dot == std::string::npos ? "" : file.substr(dot + 1)};
    };
    const auto p = split(pattern), n = split(name);
    if (p[0] != n[0]) return false;
    for (int part = 1; part <= 2; ++part) {
        const std::string& a = p[part];
        const std::string& b = n[part];
        std::size_t i = 0;
        for (; i < a.size(); ++i) {
            if (a[i] == '*') break;
            if (i >= b.size() || (a[i] != '?' && a[i] != b[i])) return false;
        }
        // The loop gets to the end of the pattern only if no '*' stopped it, so longer names fail
        // here: "AB" rejects "ABC", "AB*" takes it.
        if (i == a.size() && b.size() > a.size()) return false;
    }
    return true;
}

Completion World::dos(Registers& r) {
    // DOS reports an error by carry with the code in AX: 1 invalid function, 2 file not found, 5
    // access denied, 6 invalid handle, 18 no more files.
    auto fail = [&r](uint16_t code) {
        r.ax = code;
        r.carry = true;
        return Completion::done;
    };
    r.carry = false;
    switch (r.ah()) {
        case 0x19:  // current drive: C
            r.set_al(2);
            break;
        case 0x2a:  // get date: Tuesday 22 December 2026
            r.cx = 2026, r.dx = 12 << 8 | 22, r.set_al(2);
            break;
        case 0x2c:  // get time: 10:30:15.00
            r.cx = 10 << 8 | 30, r.dx = 15 << 8;
            break;
        case 0x3d: {  // open
            const std::string name = canonical(text_at(r.ds, r.dx));
            if (!files.contains(name)) return fail(2);
            handles_[next_handle_] = {name, 0};
            r.ax = next_handle_++;
            ++open_files;
            break;
        }
        case 0x3e:  // close
            if (handles_.erase(r.bx) == 0) return fail(6);
            --open_files;
            break;
        case 0x3f: {  // read
            auto h = handles_.find(r.bx);
            if (h == handles_.end()) return fail(6);
            // Calls with a bad handle are not counted. The position has not moved yet, so a retry
            // after the failure reads the same bytes.
            if (++reads == fail_read) return fail(5);
            const std::string& data = files[h->second.name];
            // A seek may have gone past the end; the clamp keeps the subtraction below from
            // wrapping, and the read then returns 0 bytes. With 100 bytes and position 90, a
            // request for 64 gives 10.
            const uint32_t at = std::min<uint32_t>(h->second.position, data.size());
            const uint32_t n = std::min<uint32_t>(r.cx, data.size() - at);
            machine_.memory().write({r.dx, r.ds},
                                    {reinterpret_cast<const uint8_t*>(data.data()) + at, n});
            h->second.position = at + n;
            r.ax = static_cast<uint16_t>(n);
            break;
        }
        case 0x41: {  // delete
            const std::string name = canonical(text_at(r.ds, r.dx));
            if (files.erase(name) == 0) return fail(2);
            deleted.push_back(name);
            break;
        }
        case 0x42: {  // move file pointer
            auto h = handles_.find(r.bx);
            if (h == handles_.end()) return fail(6);
            const uint32_t to = uint32_t{r.cx} << 16 | r.dx;
            // Only seeks from the start of the file are served.
            if (r.al() != 0) return fail(1);
            h->second.position = to;
            r.dx = static_cast<uint16_t>(to >> 16), r.ax = static_cast<uint16_t>(to);
            break;
        }
        case 0x4e: {  // find first, normal files only
            // The answer is carry alone; the name that matched is not handed back.
            const std::string pattern = canonical(text_at(r.ds, r.dx));
            for (const auto& [name, data] : files)
                if (matches(pattern, name)) return Completion::done;
            return fail(18);
        }
        default:
            return fail(1);
    }
    return Completion::done;
}

Completion World::printer(Registers& r) {
    const uint16_t number = r.dx;
    // Status bits are 0x80 not busy, 0x10 selected and 0x01 time-out, so 0x90 means ready and 0
    // shows no printer selected.
    if (number > 2) {
        r.set_ah(0);
        return Completion::done;
    }
    Port& port = ports[number];
    if (r.ah() == 2) {  // status
        ++port.status_calls;
        uint8_t status = 0x90;
        // Each status call uses up one poll while the count stands at offline_at. Printing a
        // character anyway moves the count on and ends the off-line spell early.
        if (port.accepted.size() == port.offline_at && port.offline_polls > 0) {
            --port.offline_polls;
            status = 0x80;  // not busy, not selected
        } else if (port.busy_every > 1 && port.status_calls % port.busy_every != 0) {
            status = 0x10;  // busy
        }
        r.set_ah(status);
    } else if (r.ah() == 0) {  // print
        // With time_out_at = 5 the sixth character is refused once. It is not stored, so the count
        // stays at 5, and clearing the trigger lets the retry through.
        if (static_cast<int>(port.accepted.size()) == port.time_out_at) {
            port.time_out_at = -1;
            r.set_ah(0x91);  // refused: time-out
            return Completion::done;
        }
        const char c = static_cast<char>(r.al());
        port.accepted.push_back(c);
        if (port.sink) std::fputc(c, port.sink);
        r.set_ah(0x90);
    } else {
        r.set_ah(0x90);
    }
    return Completion::done;
}

}  // namespace spool_test
