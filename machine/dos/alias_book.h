#pragma once
// The short aliases a folder gave out this session, kept for the session: every alias given,
// which no other name may take again even after its entry has gone, and which host name has
// which. Nothing is ever taken back, so a name once shown never comes to mean another file.
// The names are kept packed (name_list.h) and each alias once: a folder of many long names
// costs little more than their characters, and the folder's names (folder_names.h) read a
// long name and its alias from here rather than keep them twice.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "machine/dos/name_list.h"

namespace machine::dos {

class AliasBook {
  public:
    NameSet given;  // every alias given out

    // The number of `host` in the book, or none when it was given no alias.
    std::optional<uint32_t> number_of(std::string_view host) const { return hosts_.find(host); }
    std::string_view host(uint32_t number) const { return hosts_[number]; }
    std::string_view alias(uint32_t number) const { return given[alias_[number]]; }
    // The alias given to `host`, or "" when none was.
    std::string_view alias_of(std::string_view host) const;
    // Gives `host`, which has no alias yet, `alias`: the host's number.
    uint32_t give(std::string_view host, std::string_view alias);
    // Room for `hosts` more hosts of `chars` characters in all, so the book grows once.
    void reserve_more(std::size_t hosts, std::size_t chars);

  private:
    NameSet hosts_;
    std::vector<uint32_t> alias_;  // by the number of the host: its alias's number in `given`
};

}  // namespace machine::dos
