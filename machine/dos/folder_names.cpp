#include "machine/dos/folder_names.h"

#include <algorithm>

#include "machine/dos/dos_names.h"

namespace machine::dos {

namespace {

std::string case_clash(const std::vector<const HostEntry*>& group) {
    std::string names;
    for (std::size_t i = 0; i < group.size(); ++i)
        names += (i == 0 ? "" : i + 1 == group.size() ? " and " : ", ") + in_quotes(group[i]->name);
    return "ambiguous: the host names " + names +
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

}  // namespace

FolderNames::FolderNames(std::vector<HostEntry> entries, AliasBook& aliases) {
    // Names equal in upper case are one DOS name: sorted by it, each run is refused together,
    // plain or long. Long names take their aliases in this order.
    std::vector<const HostEntry*> sorted;
    sorted.reserve(entries.size());
    for (const HostEntry& e : entries) sorted.push_back(&e);
    std::sort(sorted.begin(), sorted.end(), [](const HostEntry* a, const HostEntry* b) {
        const int c = compare_upper(a->name, b->name);
        return c != 0 ? c < 0 : a->name < b->name;
    });
    std::vector<const HostEntry*> long_names;
    std::vector<const HostEntry*> group;
    by_dos_.reserve(entries.size());
    for (std::size_t i = 0; i < sorted.size();) {
        group.clear();
        std::size_t j = i;
        for (; j < sorted.size() && compare_upper(sorted[j]->name, sorted[i]->name) == 0; ++j)
            group.push_back(sorted[j]);
        i = j;
        std::string plain = host_to_dos_name(group.front()->name);
        if (group.size() > 1) {
            const std::string why = case_clash(group);
            if (!plain.empty())
                by_dos_.push_back(
                    {std::move(plain), {group.front()->name, group.front()->folder, why}});
            HiddenNames twins{{}, "names differ only in case"};
            for (const HostEntry* e : group) {
                refused_hosts_[e->name] = why;
                twins.hosts.push_back(e->name);
            }
            hidden_.push_back(std::move(twins));
            continue;
        }
        if (plain.empty()) {
            long_names.push_back(group.front());
            continue;
        }
        by_dos_.push_back({std::move(plain), {group.front()->name, group.front()->folder, ""}});
    }
    sorted = {};
    // The plain names, sorted, are what a new alias must not be. Aliases follow them in the
    // array and are sorted in at the end.
    const auto by_name = [](const DosNamed& a, const DosNamed& b) { return a.name < b.name; };
    std::sort(by_dos_.begin(), by_dos_.end(), by_name);
    const std::size_t plain_count = by_dos_.size();
    const auto plain_named = [&](std::string_view name) -> DosNamed* {
        const auto end = by_dos_.begin() + static_cast<std::ptrdiff_t>(plain_count);
        const auto it =
            std::lower_bound(by_dos_.begin(), end, name,
                             [](const DosNamed& a, std::string_view n) { return a.name < n; });
        return it != end && it->name == name ? &*it : nullptr;
    };
    // Names taken only grow while the aliases are given out, so the tails a stem has tried
    // stay taken: each stem goes on from its first tail not yet tried, and a folder of many
    // long names with one stem is named in one pass instead of probing ~1, ~2, ... each time.
    // The stem's first alias (its ~1 name) stands for the stem: it holds every character the
    // later tails keep.
    std::map<std::string, int, std::less<>> next_tail;
    for (const HostEntry* e : long_names) {
        auto given = aliases.by_host.find(e->name);
        if (given == aliases.by_host.end()) {
            int& n = next_tail.try_emplace(short_alias(e->name, 1), 1).first->second;
            std::string alias;
            for (; alias.empty(); ++n) {
                alias = short_alias(e->name, n);
                if (alias.empty()) break;  // every tail is taken
                if (aliases.given.contains(alias) || plain_named(alias)) alias.clear();
            }
            if (alias.empty()) {
                refused_hosts_[e->name] = "no short name is left for it in its folder";
                hidden_.push_back({{e->name}, "no short name is left for it"});
                continue;
            }
            aliases.given.insert(alias);
            given = aliases.by_host.emplace(e->name, alias).first;
        }
        const std::string& alias = given->second;
        if (DosNamed* clash = plain_named(alias)) {
            // A host file took the name after it was given to this one as its alias.
            const std::string why = "ambiguous: " + in_quotes(clash->record.host) +
                                    " is also the short name of " + in_quotes(e->name) +
                                    "; rename one of them";
            if (clash->record.refused.empty()) {
                clash->record.refused = why;
                refused_hosts_[clash->record.host] = why;
            }
            refused_hosts_[e->name] = why;
            hidden_.push_back({{clash->record.host, e->name}, "one is the other's short name"});
            continue;
        }
        by_dos_.push_back({alias, {e->name, e->folder, ""}});
    }
    std::sort(by_dos_.begin(), by_dos_.end(), by_name);
    by_dos_.shrink_to_fit();
    by_host_.resize(by_dos_.size());
    for (std::size_t i = 0; i < by_host_.size(); ++i) by_host_[i] = static_cast<uint32_t>(i);
    std::sort(by_host_.begin(), by_host_.end(), [this](uint32_t a, uint32_t b) {
        return by_dos_[a].record.host < by_dos_[b].record.host;
    });
}

const DosNameRecord* FolderNames::find(std::string_view dos_name) const {
    const auto it =
        std::lower_bound(by_dos_.begin(), by_dos_.end(), dos_name,
                         [](const DosNamed& a, std::string_view n) { return a.name < n; });
    return it != by_dos_.end() && it->name == dos_name ? &it->record : nullptr;
}

DosNameOf FolderNames::dos_name_of(std::string_view host_name) const {
    if (const auto it = refused_hosts_.find(host_name); it != refused_hosts_.end())
        return {"", it->second};
    const auto it = std::lower_bound(
        by_host_.begin(), by_host_.end(), host_name,
        [this](uint32_t i, std::string_view h) { return by_dos_[i].record.host < h; });
    if (it != by_host_.end() && by_dos_[*it].record.host == host_name)
        return {by_dos_[*it].name, ""};
    return {"", "it is not in its folder"};
}

}  // namespace machine::dos
