/*
 * Builds the bytes a print run is compared with, and random texts to print. append_expected is
 * called once per job in print order, with the same string and last character for the jobs of one
 * port, because ejecting a page depends on what came before.
 */
#include "tests/faults/job_model.h"

namespace fault_test {

void append_expected(std::string& printed, const JobSpec& job, char& last) {
    const std::size_t start = printed.size();
    for (int copy = 0; copy < (job.copies < 1 ? 1 : job.copies); ++copy) {
        if (job.raw) {
            printed += job.text;
            continue;
        }
        long column = 0;
        for (const char c : job.text) {
            // Unsigned, so that bytes from 128 up pass the test for 32 and move the column.
            const auto byte = static_cast<unsigned char>(c);
            if (byte == '\t') {
                // After "ab" the column is 2, so 6 spaces follow; at column 8 a full 8 do.
                const long spaces = 8 - column % 8;
                printed.append(static_cast<std::size_t>(spaces), ' ');
                column += spaces;
                continue;
            }
            printed += c;
            if (byte == '\r' || byte == '\n')
                column = 0;
            else if (byte >= 32)
                ++column;
        }
    }
    // An empty job leaves last as the job before set it.
    if (printed.size() > start) last = printed.back();
    if (!job.raw && last != '\f') printed += last = '\f';
}

std::string random_text(std::mt19937& rng, std::size_t size) {
    static const char* const words[] = {"alpha", "be",      "gamma", "delta9", "e",
                                        "zol",   "printer", "x",     "spool",  "%&*!"};
    std::uniform_int_distribution<int> pick(0, 99);
    std::string text;
    // The last piece may overshoot by up to 6 bytes, when "printer" is added at size - 1.
    while (text.size() < size) {
        const int p = pick(rng);
        if (p < 45)
            text += words[pick(rng) % 10];
        else if (p < 60)
            text += ' ';
        else if (p < 70)
            text += '\t';
        else if (p < 78)
            text += "\r\n";
        else if (p < 82)
            text += '\n';
        else if (p < 85)
            text += '\r';
        else if (p < 87)
            text += '\f';
        else if (p < 92)
            text += static_cast<char>(1 + pick(rng) % 31);  // any control character
        else
            text += static_cast<char>(128 + pick(rng));
    }
    return text;
}

}  // namespace fault_test
