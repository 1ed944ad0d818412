#pragma once
// The DOS names of one host folder's entries. A host name that fits 8.3 is its own DOS name,
// upper-cased; a longer one gets a short alias (see short_alias) that stays the same for the
// whole session, even while the entry is away (alias_book.h). Host names that DOS could not
// tell apart are refused, never guessed between: names equal but for case ("CASE.TXT",
// "case.txt"), and a host name equal to an alias given to another entry earlier. It only maps
// names; it does not touch the host. A plain entry's host name and DOS name (when it differs)
// are kept packed in one list (name_list.h); a long name and its alias are read from the alias
// book, which keeps them for the session anyway and must outlive the names made with it. An
// array of entries sorted by DOS name makes the rest (a host name is found by the one DOS
// name it can have), so a large folder costs little more than its names' characters. The
// names handed out are views, good while the table lives and its book gives no other aliases.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/dos/alias_book.h"
#include "machine/dos/name_list.h"

namespace machine::dos {

// One entry of a folder, for a list made by hand.
struct HostEntry {
    std::string name;
    bool folder = false;
};

// A folder's entries as the host gave them: names unique, in any order.
struct HostNames {
    NameList names;
    std::vector<bool> folders;  // by the number of the name
    void add(std::string_view name, bool folder) {
        names.add(name);
        folders.push_back(folder);
    }
};

struct DosNameRecord {
    std::string_view host;
    bool folder = false;
    std::string_view refused;  // why DOS may not use this name; "" when it may
};

// The DOS name of a host entry, or why it has none.
struct DosNameOf {
    std::string name;
    std::string refused;
};

struct DosNamed {
    std::string_view name;  // the DOS name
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
    // The names of a folder holding `entries`; new long names take aliases from `aliases`, in
    // the order of their host names.
    FolderNames(HostNames entries, AliasBook& aliases);
    FolderNames(const std::vector<HostEntry>& entries, AliasBook& aliases);

    // By DOS name (upper case, 8.3): the entry, or none.
    std::optional<DosNameRecord> find(std::string_view dos_name) const;
    DosNameOf dos_name_of(std::string_view host_name) const;
    class Entries;
    // Every DOS name with its entry, by name; refused names included.
    Entries all() const;
    // The host names refused, in groups that clash with each other.
    const std::vector<HiddenNames>& hidden() const { return hidden_; }

  private:
    // An entry: a plain one's host name and DOS name by their numbers in names_ (one number
    // when they are the same text), a long one's by its host's number in the book. Eight
    // bytes: a folder holds far fewer than the 2^29 names `dos` can number.
    struct Named {
        uint32_t host = 0;
        uint32_t dos : 29 = 0;
        uint32_t aliased : 1 = 0;
        uint32_t folder : 1 = 0;
        uint32_t refused : 1 = 0;  // why is in refused_hosts_
    };
    static_assert(sizeof(Named) == 8);
    // The plain entries named, in by_dos_ by their numbers as read; the long names left, in the
    // order they take aliases.
    std::vector<uint32_t> name_plain(const HostNames& entries);
    // The long names given their aliases, after the plain entries in by_dos_.
    void name_long(const HostNames& entries, const std::vector<uint32_t>& long_names,
                   AliasBook& aliases);
    void refuse(std::string_view host, const std::string& why);
    DosNamed named(const Named& n) const;
    std::string_view dos_of(const Named& n) const {
        return n.aliased ? book_->alias(n.host) : names_[n.dos];
    }
    std::string_view host_of(const Named& n) const {
        return n.aliased ? book_->host(n.host) : names_[n.host];
    }

    friend Entries;
    const AliasBook* book_ = nullptr;
    NameList names_;
    std::vector<Named> by_dos_;
    std::map<std::string, std::string, std::less<>> refused_hosts_;  // and why
    std::vector<HiddenNames> hidden_;
};

// The entries of a FolderNames, each made as it is reached.
class FolderNames::Entries {
  public:
    class iterator {
      public:
        DosNamed operator*() const { return names_->named(*at_); }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const iterator&) const = default;

      private:
        friend Entries;
        iterator(const FolderNames* names, std::vector<Named>::const_iterator at)
            : names_(names), at_(at) {}
        const FolderNames* names_;
        std::vector<Named>::const_iterator at_;
    };
    iterator begin() const { return {names_, names_->by_dos_.begin()}; }
    iterator end() const { return {names_, names_->by_dos_.end()}; }

  private:
    friend FolderNames;
    explicit Entries(const FolderNames* names) : names_(names) {}
    const FolderNames* names_;
};

inline FolderNames::Entries FolderNames::all() const {
    return Entries(this);
}

}  // namespace machine::dos
