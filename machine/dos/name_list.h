#pragma once
// Many short strings kept back to back in one buffer, each known by its number in the order
// it was added: a folder's worth of names costs their characters and four bytes each, where
// a std::string apiece would cost a heap block and its header. A NameSet adds a hash index of
// those numbers, so a name is also found by itself, for eight to sixteen bytes more. Names
// are only ever added, up to 4 GiB of characters in all. A view a list hands out lasts until
// the next name is added to it.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace machine::dos {

class NameList {
  public:
    // The new name's number: 0 for the first, then 1, 2, ...
    uint32_t add(std::string_view name);
    std::string_view operator[](uint32_t id) const {
        const uint32_t start = id == 0 ? 0 : ends_[id - 1];
        return {chars_.data() + start, ends_[id] - start};
    }
    uint32_t size() const { return static_cast<uint32_t>(ends_.size()); }
    // Room for `names` more names of `chars` characters in all, made at once.
    void reserve_more(std::size_t names, std::size_t chars);
    // Gives back the room grown for names that never came.
    void shrink_to_fit();

  private:
    std::vector<char>
        chars_;  // not a std::string, which grows at least twofold when asked for room
    std::vector<uint32_t> ends_;  // where each name ends in chars_
};

class NameSet {
  public:
    // The number of `name`, or none when it is not in the set.
    std::optional<uint32_t> find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name).has_value(); }
    // The number of `name`, added first when it is not in the set yet.
    uint32_t insert(std::string_view name);
    std::string_view operator[](uint32_t id) const { return names_[id]; }
    uint32_t size() const { return names_.size(); }
    void reserve_more(std::size_t names, std::size_t chars);

  private:
    void grow_to(std::size_t names);
    static constexpr uint32_t EMPTY = UINT32_MAX;
    std::size_t home(std::string_view name) const;
    void place(uint32_t id);

    NameList names_;
    // Numbers of names by their hash, EMPTY where none; linear probing. A power of two in
    // size, kept at most half full so that a search stops soon.
    std::vector<uint32_t> slots_;
};

}  // namespace machine::dos
