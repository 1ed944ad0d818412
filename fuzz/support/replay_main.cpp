// Runs a fuzz target's check without libFuzzer: over every file of the folders (or files)
// named on the command line, then over seeded random inputs. Exits 0 when every check held;
// a failed check aborts with the case. `--write-seeds DIR N` instead writes the first N
// random inputs to DIR, as seeds for a corpus; `--random N SEED` runs N random inputs from
// another seed, for a longer search in builds libFuzzer does not cover (g++'s ASan).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_target.h"

namespace {

int replay_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    fuzz_one(bytes.data(), bytes.size());
    return 1;
}

}  // namespace

int write_seeds(const std::filesystem::path& folder, int count) {
    std::filesystem::create_directories(folder);
    std::mt19937_64 random(20240601);
    for (int n = 0; n < count; ++n) {
        const std::vector<uint8_t> input = fuzz_random_input(random);
        std::ofstream(folder / ("seed_" + std::to_string(n)), std::ios::binary)
            .write(reinterpret_cast<const char*>(input.data()),
                   static_cast<std::streamsize>(input.size()));
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--write-seeds")
        return write_seeds(argv[2], std::stoi(argv[3]));
    int random_inputs = fuzz_random_inputs;
    uint64_t seed = 20240601;
    int first_path = 1;
    if (argc >= 4 && std::string(argv[1]) == "--random") {
        random_inputs = std::stoi(argv[2]);
        seed = std::stoull(argv[3]);
        first_path = 4;
    }
    int files = 0;
    for (int i = first_path; i < argc; ++i) {
        const std::filesystem::path path = argv[i];
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file()) files += replay_file(entry.path());
        } else {
            files += replay_file(path);
        }
    }
    std::mt19937_64 random(seed);
    for (int n = 0; n < random_inputs; ++n) {
        const std::vector<uint8_t> input = fuzz_random_input(random);
        fuzz_one(input.data(), input.size());
    }
    std::printf("%s: %d corpus files and %d random inputs, all checks held\n", argv[0], files,
                random_inputs);
    return 0;
}
