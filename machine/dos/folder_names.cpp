#include "machine/dos/folder_names.h"

#include <algorithm>
#include <numeric>

#include "machine/dos/dos_names.h"

namespace machine::dos {

namespace {

std::string case_clash(const NameList& names, const std::vector<uint32_t>& group) {
    std::string listed;
    for (std::size_t i = 0; i < group.size(); ++i)
        listed += (i == 0                  ? ""
                   : i + 1 == group.size() ? " and "
                                           : ", ") +
                  in_quotes(names[group[i]]);
    return "ambiguous: the host names " + listed +
           " differ only in case, and DOS cannot tell them apart; rename one of them";
}

// Orders names as their upper-case forms order (only a-z have one), without making them.
int compare_upper(std::string_view a, std::string_view b) {
    const auto up = [](char c) {
        return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    };
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (up(a[i]) != up(b[i])) return up(a[i]) < up(b[i]) ? -1 : 1;
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

HostNames packed(const std::vector<HostEntry>& entries) {
    HostNames names;
    for (const HostEntry& e : entries) names.add(e.name, e.folder);
    return names;
}

}  // namespace

FolderNames::FolderNames(const std::vector<HostEntry>& entries, AliasBook& aliases)
    : FolderNames(packed(entries), aliases) {}

FolderNames::FolderNames(HostNames entries, AliasBook& aliases) : book_(&aliases) {
    name_long(entries, name_plain(entries), aliases);
    const auto by_name = [this](const Named& a, const Named& b) { return dos_of(a) < dos_of(b); };
    std::sort(by_dos_.begin(), by_dos_.end(), by_name);
    by_dos_.shrink_to_fit();
}

void FolderNames::refuse(std::string_view host, const std::string& why) {
    refused_hosts_[std::string(host)] = why;
}

std::vector<uint32_t> FolderNames::name_plain(const HostNames& entries) {
    const NameList& read = entries.names;
    // Plain entries are numbered as read until all are known; then their names are copied
    // into a list made to measure. A DOS name equal to its host name (an 8.3 name in upper
    // case already) is not kept twice.
    std::size_t list_names = 0, list_chars = 0;
    const auto add_plain = [&](uint32_t entry, const std::string& dos, bool refused) {
        Named n;
        n.host = entry;
        n.folder = entries.folders[entry];
        n.refused = refused;
        by_dos_.push_back(n);
        const std::size_t kept = dos == read[entry] ? 1 : 2;
        list_names += kept;
        list_chars += kept * dos.size();
    };
    // Names equal in upper case are one DOS name: sorted by it, each run is refused together,
    // plain or long. Long names take their aliases in this order.
    std::vector<uint32_t> sorted(read.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    std::sort(sorted.begin(), sorted.end(), [&read](uint32_t a, uint32_t b) {
        const int c = compare_upper(read[a], read[b]);
        return c != 0 ? c < 0 : read[a] < read[b];
    });
    std::vector<uint32_t> long_names;
    std::vector<uint32_t> group;
    by_dos_.reserve(read.size());
    for (std::size_t i = 0; i < sorted.size();) {
        group.clear();
        std::size_t j = i;
        for (; j < sorted.size() && compare_upper(read[sorted[j]], read[sorted[i]]) == 0; ++j)
            group.push_back(sorted[j]);
        i = j;
        const uint32_t front = group.front();
        const std::string plain = host_to_dos_name(read[front]);
        if (group.size() > 1) {
            const std::string why = case_clash(read, group);
            if (!plain.empty()) add_plain(front, plain, true);
            HiddenNames twins{{}, "names differ only in case"};
            for (const uint32_t entry : group) {
                refuse(read[entry], why);
                twins.hosts.emplace_back(read[entry]);
            }
            hidden_.push_back(std::move(twins));
            continue;
        }
        if (plain.empty()) {
            long_names.push_back(front);
            continue;
        }
        add_plain(front, plain, false);
    }
    sorted = {};
    names_.reserve_more(list_names, list_chars);
    for (Named& n : by_dos_) {
        const std::string_view host = read[n.host];
        const std::string dos = host_to_dos_name(host);
        n.host = names_.add(host);
        n.dos = dos == host ? n.host : names_.add(dos);
    }
    return long_names;
}

void FolderNames::name_long(const HostNames& entries, const std::vector<uint32_t>& long_names,
                            AliasBook& aliases) {
    const NameList& read = entries.names;
    // The plain names, sorted, are what a new alias must not be. Aliases follow them in the
    // array and are sorted in at the end.
    std::sort(by_dos_.begin(), by_dos_.end(),
              [this](const Named& a, const Named& b) { return dos_of(a) < dos_of(b); });
    const std::size_t plain_count = by_dos_.size();
    const auto plain_named = [&](std::string_view name) -> Named* {
        const auto plain_end = by_dos_.begin() + static_cast<std::ptrdiff_t>(plain_count);
        const auto it =
            std::lower_bound(by_dos_.begin(), plain_end, name,
                             [this](const Named& a, std::string_view n) { return dos_of(a) < n; });
        return it != plain_end && dos_of(*it) == name ? &*it : nullptr;
    };
    // Room for the new aliases at once: a book grown by doubling would hold half as much again.
    std::size_t new_hosts = 0, new_chars = 0;
    for (const uint32_t entry : long_names) {
        if (aliases.number_of(read[entry])) continue;
        ++new_hosts;
        new_chars += read[entry].size();
    }
    aliases.reserve_more(new_hosts, new_chars);
    // Names taken only grow while the aliases are given out, so the tails a stem has tried
    // stay taken: each stem goes on from its first tail not yet tried, and a folder of many
    // long names with one stem is named in one pass instead of probing ~1, ~2, ... each time.
    // The stem's first alias (its ~1 name) stands for the stem: it holds every character the
    // later tails keep.
    std::map<std::string, int, std::less<>> next_tail;
    for (const uint32_t entry : long_names) {
        const std::string_view host = read[entry];
        auto number = aliases.number_of(host);
        if (!number) {
            int& n = next_tail.try_emplace(short_alias(host, 1), 1).first->second;
            std::string alias;
            for (; alias.empty(); ++n) {
                alias = short_alias(host, n);
                if (alias.empty()) break;  // every tail is taken
                if (aliases.given.contains(alias) || plain_named(alias)) alias.clear();
            }
            if (alias.empty()) {
                refuse(host, "no short name is left for it in its folder");
                hidden_.push_back({{std::string(host)}, "no short name is left for it"});
                continue;
            }
            number = aliases.give(host, alias);
        }
        if (Named* clash = plain_named(aliases.alias(*number))) {
            // A host file took the name after it was given to this one as its alias.
            const std::string why = "ambiguous: " + in_quotes(host_of(*clash)) +
                                    " is also the short name of " + in_quotes(host) +
                                    "; rename one of them";
            if (!clash->refused) {
                clash->refused = true;
                refuse(host_of(*clash), why);
            }
            refuse(host, why);
            hidden_.push_back({{std::string(host_of(*clash)), std::string(host)},
                               "one is the other's short name"});
            continue;
        }
        Named n;
        n.host = *number;
        n.aliased = true;
        n.folder = entries.folders[entry];
        by_dos_.push_back(n);
    }
}

DosNamed FolderNames::named(const Named& n) const {
    std::string_view why;
    if (n.refused) why = refused_hosts_.find(host_of(n))->second;
    return {dos_of(n), {host_of(n), n.folder != 0, why}};
}

std::optional<DosNameRecord> FolderNames::find(std::string_view dos_name) const {
    const auto it =
        std::lower_bound(by_dos_.begin(), by_dos_.end(), dos_name,
                         [this](const Named& a, std::string_view n) { return dos_of(a) < n; });
    if (it == by_dos_.end() || dos_of(*it) != dos_name) return std::nullopt;
    return named(*it).record;
}

DosNameOf FolderNames::dos_name_of(std::string_view host_name) const {
    if (const auto it = refused_hosts_.find(host_name); it != refused_hosts_.end())
        return {"", it->second};
    // The one DOS name a host name can go by is its own or the alias the book gave it: the
    // host is in the folder when that name leads back to it.
    std::string dos = host_to_dos_name(host_name);
    if (dos.empty() && book_) dos = book_->alias_of(host_name);
    if (const auto found = find(dos); found && found->host == host_name) return {dos, ""};
    return {"", "it is not in its folder"};
}

}  // namespace machine::dos
