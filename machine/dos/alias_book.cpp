/*
 * Gives out short aliases through two numbered sets, one of hosts and one of aliases, joined by a
 * list indexed by host number.
 */
#include "machine/dos/alias_book.h"

#include "machine/dos/dos_names.h"

namespace machine::dos {

std::string_view AliasBook::alias_of(std::string_view host) const {
    const auto number = number_of(host);
    return number ? alias(*number) : std::string_view();
}

uint32_t AliasBook::give(std::string_view host, std::string_view alias) {
    const uint32_t alias_number = given.insert(alias);
    const uint32_t number = hosts_.insert(host);
    // A new host's number equals the list's length so far; a known host keeps its first alias.
    if (number == alias_.size()) alias_.push_back(alias_number);
    return number;
}

void AliasBook::reserve_more(std::size_t hosts, std::size_t chars) {
    hosts_.reserve_more(hosts, chars);
    given.reserve_more(hosts, hosts * MAX_DOS_NAME);
    alias_.reserve(alias_.size() + hosts);
}

}  // namespace machine::dos
