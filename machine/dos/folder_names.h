#pragma once
// The DOS names of one host folder's entries. A host name that fits 8.3 is its own DOS name,
// upper-cased; a longer one gets a short alias (see short_alias) that stays the same for the
// whole session, even while the entry is away, so a name once shown never comes to mean
// another file. Host names that DOS could not tell apart are refused, never guessed between:
// names equal but for case ("CASE.TXT", "case.txt"), and a host name equal to an alias given
// to another entry earlier. It only maps names; it does not touch the host. A folder's names
// are kept in one array sorted by DOS name, with a second array of indexes sorted by host name,
// so a large folder costs little more than its names.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace machine::dos {

struct HostEntry {
    std::string name;
    bool folder = false;
};

// The aliases a folder gave out this session: host name to alias, never taken back.
struct AliasBook {
    std::map<std::string, std::string> by_host;
    std::set<std::string> given;
};

struct DosNameRecord {
    std::string host;
    bool folder = false;
    std::string refused;  // why DOS may not use this name; "" when it may
};

// The DOS name of a host entry, or why it has none.
struct DosNameOf {
    std::string name;
    std::string refused;
};

struct DosNamed {
    std::string name;  // the DOS name
    DosNameRecord record;
};

// Host names a folder shows no DOS name for, and why in a few words ("names differ only in
// case"), for a user to see what is hidden.
struct HiddenNames {
    std::vector<std::string> hosts;
    std::string why;
};

class FolderNames {
  public:
    FolderNames() = default;
    // The names of a folder holding `entries` (names unique, in any order); new long names
    // take aliases from `aliases`, in the order of their host names.
    FolderNames(std::vector<HostEntry> entries, AliasBook& aliases);

    // By DOS name (upper case, 8.3): the entry, or null when there is none.
    const DosNameRecord* find(std::string_view dos_name) const;
    DosNameOf dos_name_of(std::string_view host_name) const;
    // Every DOS name with its entry, by name; refused names included.
    const std::vector<DosNamed>& all() const { return by_dos_; }
    // The host names refused, in groups that clash with each other.
    const std::vector<HiddenNames>& hidden() const { return hidden_; }

  private:
    std::vector<DosNamed> by_dos_;
    std::vector<uint32_t> by_host_;  // indexes into by_dos_, by host name
    std::map<std::string, std::string, std::less<>> refused_hosts_;  // with no DOS name at all
    std::vector<HiddenNames> hidden_;
};

}  // namespace machine::dos
