#pragma once
// What a printer should receive for a queue of jobs, worked out from the files alone: a
// formatted job has its tabs expanded to 8 columns (the column counts printable characters
// and goes back to 0 only at a carriage return) and its page ejected after the last copy
// unless the printer's last character is a form feed already; a raw job goes out unchanged.
// Also the seeded texts the fault tests print.
#include <cstdint>
#include <random>
#include <string>

namespace fault_test {

struct JobSpec {
    std::string name;  // the 8.3 file name on drive C:
    std::string text;
    int printer = 0;
    int copies = 1;
    bool raw = false;
    bool delete_after = false;  // the file goes once the last copy is out
};

// Appends what the printer gets for `job`; `last` is the printer's last character so far.
void append_expected(std::string& printed, const JobSpec& job, char& last);

// A text of about `size` bytes: words, tabs at any column, CR, LF and CR LF line ends, now and
// then a form feed, control characters and bytes above 127.
std::string random_text(std::mt19937& rng, std::size_t size);

}  // namespace fault_test
