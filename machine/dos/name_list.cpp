/*
 * Appends names to one character buffer and finds them again through a table of their numbers. An
 * insert searches first, then makes room, adds the text and places its number. Text lives only in
 * the list, so growing the table rehashes names without moving their characters or changing their
 * numbers.
 */
#include "machine/dos/name_list.h"

#include <algorithm>
#include <functional>

namespace machine::dos {

uint32_t NameList::add(std::string_view name) {
    chars_.insert(chars_.end(), name.begin(), name.end());
    ends_.push_back(static_cast<uint32_t>(chars_.size()));
    return static_cast<uint32_t>(ends_.size() - 1);
}

void NameList::reserve_more(std::size_t names, std::size_t chars) {
    chars_.reserve(chars_.size() + chars);
    ends_.reserve(ends_.size() + names);
}

void NameList::shrink_to_fit() {
    chars_.shrink_to_fit();
    ends_.shrink_to_fit();
}

std::size_t NameSet::home(std::string_view name) const {
    return std::hash<std::string_view>{}(name) & (slots_.size() - 1);
}

std::optional<uint32_t> NameSet::find(std::string_view name) const {
    if (slots_.empty()) return std::nullopt;
    // The loop has no bound of its own: it ends because the table is kept at least half EMPTY.
    for (std::size_t at = home(name);; at = (at + 1) & (slots_.size() - 1)) {
        const uint32_t id = slots_[at];
        if (id == EMPTY) return std::nullopt;
        if (names_[id] == name) return id;
    }
}

void NameSet::place(uint32_t id) {
    std::size_t at = home(names_[id]);
    while (slots_[at] != EMPTY) at = (at + 1) & (slots_.size() - 1);
    slots_[at] = id;
}

void NameSet::grow_to(std::size_t names) {
    // Eight names fit in 16 slots; a ninth needs 18, so the size doubles to 32.
    std::size_t size = std::max<std::size_t>(16, slots_.size());
    while (size < 2 * names) size *= 2;
    if (size == slots_.size()) return;
    slots_.assign(size, EMPTY);
    for (uint32_t held = 0; held < names_.size(); ++held) place(held);
}

uint32_t NameSet::insert(std::string_view name) {
    if (const auto id = find(name)) return *id;
    // Must come before the add: growing places every name already listed, so the new one would get
    // two slots.
    grow_to(std::size_t{names_.size()} + 1);
    const uint32_t id = names_.add(name);
    place(id);
    return id;
}

void NameSet::reserve_more(std::size_t names, std::size_t chars) {
    names_.reserve_more(names, chars);
    grow_to(names_.size() + names);
}

}  // namespace machine::dos
