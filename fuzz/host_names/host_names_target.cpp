// The host names fuzz target: a folder whose host names change over a few rounds (long names,
// names equal but for case, names that look like the aliases given, characters DOS refuses,
// raw bytes), named by one alias book for the whole session as the drive names them. In every
// round each DOS name is a valid 8.3 name of exactly one host entry and leads back to it; names
// equal but for case have no DOS name, nor does a host name equal to an alias given to another;
// an alias once given is the only name its entry ever has. The last round is also made of real
// files and looked up through the drive itself, which must give the same names.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_target.h"
#include "fuzz/support/random_bytes.h"
#include "machine/dos/dos_names.h"
#include "machine/dos/drive.h"
#include "machine/dos/folder_names.h"

namespace {

using namespace machine::dos;
namespace fs = std::filesystem;

constexpr int MAX_ROUNDS = 4;
constexpr int MAX_NAMES = 12;

constexpr const char* PIECES[] = {
    "My Long Name.text",
    "my long name.text",
    "My Long Navy.text",
    "MYLONG~1.TEX",
    "mylong~2.tex",
    "README.TXT",
    "readme.txt",
    "a b.txt",
    "caf\xc3\xa9.txt",
    ".profile",
    "...",
    "x",
    "ninechars.txt",
    "two.dots.txt",
    "LONGNAMEX",
    "LONGNA~1",
    "A+B.TXT",
    "a+b.txt",
    "archive.tar.gz",
    "NOTES",
};

// A host name the file system can hold, or "".
std::string host_name(fuzz::FuzzInput& in) {
    const uint8_t t = in.u8();
    std::string name = t < 0xC0 ? PIECES[t % std::size(PIECES)] : in.bytes(1 + t % 16);
    if (name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return "";
    return name;
}

std::vector<HostEntry> round_from(fuzz::FuzzInput& in) {
    std::map<std::string, bool> unique;
    const int names = in.u8() % (MAX_NAMES + 1);
    for (int i = 0; i < names; ++i) {
        const uint8_t kind = in.u8();
        const std::string name = host_name(in);
        if (!name.empty()) unique.emplace(name, (kind & 1) != 0);
    }
    std::vector<HostEntry> entries;
    for (const auto& [name, folder] : unique) entries.push_back({name, folder});
    return entries;
}

void check_round(const std::vector<HostEntry>& entries, const FolderNames& names,
                 std::map<std::string, std::string>& aliases_seen) {
    std::map<std::string, int> twins;
    for (const HostEntry& e : entries) ++twins[upper_case(e.name)];
    std::set<std::string> hosts_named;
    for (const auto& [dos, record] : names.all()) {
        if (guest_component(dos, false) != dos) fuzz::fuzz_fail("a DOS name that is not 8.3");
        bool present = false;
        for (const HostEntry& e : entries)
            present |= e.name == record.host && e.folder == record.folder;
        if (!present) fuzz::fuzz_fail("a DOS name of no host entry");
        if (!hosts_named.emplace(record.host).second)
            fuzz::fuzz_fail("a host entry with two names");
        const DosNameOf of = names.dos_name_of(record.host);
        if (record.refused.empty() != !of.name.empty())
            fuzz::fuzz_fail("the name and its host disagree about a refusal");
        if (!of.name.empty() && of.name != dos) fuzz::fuzz_fail("a host leads to another name");
        const auto found = names.find(dos);
        if (!found || found->host != record.host) fuzz::fuzz_fail("a DOS name not found by itself");
    }
    for (const HostEntry& e : entries) {
        const DosNameOf of = names.dos_name_of(e.name);
        if (of.name.empty() == of.refused.empty()) fuzz::fuzz_fail("neither a name nor a reason");
        if (twins[upper_case(e.name)] > 1 && !of.name.empty())
            fuzz::fuzz_fail("names equal but for case got a DOS name");
        const std::string plain = host_to_dos_name(e.name);
        if (!of.name.empty() && !plain.empty() && of.name != plain)
            fuzz::fuzz_fail("an 8.3 host name shown under another name");
        if (of.name.empty() || !plain.empty()) continue;
        const auto seen = aliases_seen.emplace(e.name, of.name).first;
        if (seen->second != of.name) fuzz::fuzz_fail("an alias changed within the session");
    }
    std::map<std::string, std::string> holder;  // alias to host, over the whole session
    for (const auto& [host, alias] : aliases_seen)
        if (!holder.emplace(alias, host).second) fuzz::fuzz_fail("one alias given to two names");
}

// The drive, on real files, names them as the table does.
void check_drive(const std::vector<HostEntry>& entries, const fs::path& folder) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    for (const HostEntry& e : entries) {
        if (e.folder)
            fs::create_directory(folder / e.name, ec);
        else
            std::ofstream(folder / e.name) << e.name;
    }
    AliasBook book;
    const FolderNames expected(entries, book);
    const Drive drive(folder);
    std::set<std::string> listed;
    for (const DirEntry& d : drive.list("*.*", ATTR_DIRECTORY).entries) listed.insert(d.name);
    std::set<std::string> named;
    for (const auto& [dos, record] : expected.all())
        if (record.refused.empty()) named.emplace(dos);
    if (listed != named) fuzz::fuzz_fail("the drive lists other names than the table");
    for (const HostEntry& e : entries) {
        const DosNameOf of = expected.dos_name_of(e.name);
        const Lookup found = drive.find("C:\\" + (of.name.empty() ? e.name : of.name));
        if (!of.name.empty() && (found.error || found.entry.host != e.name))
            fuzz::fuzz_fail("a DOS name does not lead to its host file");
        if (e.folder) continue;
        const DosPathOf path = drive.dos_path_of(e.name);
        if (path.path != (of.name.empty() ? "" : "C:\\" + of.name))
            fuzz::fuzz_fail("the DOS path of a host file is not its name");
    }
    fs::remove_all(folder, ec);
}

const fs::path& scratch() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "zol-names-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) fuzz::fuzz_fail("no scratch folder");
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(scratch(), ec);
        });
        return fs::path(pattern);
    }();
    return folder;
}

}  // namespace

void fuzz_one(const uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    AliasBook book;
    std::map<std::string, std::string> aliases_seen;
    std::vector<HostEntry> entries;
    const int rounds = 1 + in.u8() % MAX_ROUNDS;
    for (int r = 0; r < rounds; ++r) {
        entries = round_from(in);
        const FolderNames names(entries, book);
        check_round(entries, names, aliases_seen);
    }
    check_drive(entries, scratch() / "drive");
}

const int fuzz_random_inputs = 400;

std::vector<uint8_t> fuzz_random_input(std::mt19937_64& random) {
    fuzz::RandomBytes out(random);
    const int rounds = 1 + static_cast<int>(out.below(MAX_ROUNDS));
    out.u8(static_cast<uint8_t>(rounds - 1));
    for (int r = 0; r < rounds; ++r) {
        const int names = static_cast<int>(out.below(MAX_NAMES + 1));
        out.u8(static_cast<uint8_t>(names));
        for (int i = 0; i < names; ++i) {
            out.u8(static_cast<uint8_t>(out.below(4) == 0 ? 1 : 0));  // mostly files
            if (out.below(6) != 0) {
                out.u8(static_cast<uint8_t>(out.below(std::size(PIECES))));
                continue;
            }
            const int length = 1 + static_cast<int>(out.below(16));
            out.u8(static_cast<uint8_t>(0xC0 | (length - 1)));
            for (int k = 0; k < length; ++k) out.any_u8();
        }
    }
    return out.bytes();
}
