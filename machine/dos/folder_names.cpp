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

}  // namespace

FolderNames::FolderNames(std::vector<HostEntry> entries, AliasBook& aliases) {
    // Names equal in upper case are one DOS name: sorted by it, each run is refused together,
    // plain or long. Long names take their aliases in this order.
    std::vector<std::pair<std::string, const HostEntry*>> sorted;
    sorted.reserve(entries.size());
    for (const HostEntry& e : entries) sorted.emplace_back(upper_case(e.name), &e);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->name < b.second->name;
    });
    std::vector<const HostEntry*> long_names;
    std::vector<const HostEntry*> group;
    for (std::size_t i = 0; i < sorted.size();) {
        group.clear();
        std::size_t j = i;
        for (; j < sorted.size() && sorted[j].first == sorted[i].first; ++j)
            group.push_back(sorted[j].second);
        i = j;
        const std::string plain = host_to_dos_name(group.front()->name);
        if (group.size() > 1) {
            const std::string why = case_clash(group);
            if (!plain.empty()) by_dos_[plain] = {group.front()->name, group.front()->folder, why};
            for (const HostEntry* e : group) refused_hosts_[e->name] = why;
            continue;
        }
        if (plain.empty()) {
            long_names.push_back(group.front());
            continue;
        }
        by_dos_[plain] = {group.front()->name, group.front()->folder, ""};
        dos_of_host_[group.front()->name] = plain;
    }
    sorted = {};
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
                if (aliases.given.contains(alias) || by_dos_.contains(alias)) alias.clear();
            }
            if (alias.empty()) {
                refused_hosts_[e->name] = "no short name is left for it in its folder";
                continue;
            }
            aliases.given.insert(alias);
            given = aliases.by_host.emplace(e->name, alias).first;
        }
        const std::string& alias = given->second;
        if (auto clash = by_dos_.find(alias); clash != by_dos_.end()) {
            // A host file took the name after it was given to this one as its alias.
            const std::string why = "ambiguous: " + in_quotes(clash->second.host) +
                                    " is also the short name of " + in_quotes(e->name) +
                                    "; rename one of them";
            if (clash->second.refused.empty()) {
                clash->second.refused = why;
                dos_of_host_.erase(clash->second.host);
                refused_hosts_[clash->second.host] = why;
            }
            refused_hosts_[e->name] = why;
            continue;
        }
        by_dos_[alias] = {e->name, e->folder, ""};
        dos_of_host_[e->name] = alias;
    }
}

const DosNameRecord* FolderNames::find(std::string_view dos_name) const {
    const auto it = by_dos_.find(dos_name);
    return it == by_dos_.end() ? nullptr : &it->second;
}

DosNameOf FolderNames::dos_name_of(std::string_view host_name) const {
    if (const auto it = dos_of_host_.find(host_name); it != dos_of_host_.end())
        return {it->second, ""};
    if (const auto it = refused_hosts_.find(host_name); it != refused_hosts_.end())
        return {"", it->second};
    return {"", "it is not in its folder"};
}

}  // namespace machine::dos
