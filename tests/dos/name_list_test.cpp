// Packed names: each kept exactly and found by its number and, in a set, by itself, through
// the index's growth and through room made ahead; and the alias book built on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/dos/alias_book.h"
#include "machine/dos/name_list.h"

namespace {

using namespace machine::dos;

// Names that share long prefixes, differ in their last byte or only in case, and an empty one.
std::vector<std::string> crowd(int count) {
    std::vector<std::string> names{""};
    for (int i = 0; i < count; ++i) {
        names.push_back("Quarterly report " + std::to_string(i) + ".txt");
        names.push_back("QUARTERLY REPORT " + std::to_string(i) + ".TXT");
        names.push_back(std::string(1 + i % 7, 'x'));
    }
    return names;
}

TEST(NameSet, EveryNameIsFoundByItselfUnderTheNumberItWasGiven) {
    for (const bool room_ahead : {false, true}) {
        SCOPED_TRACE(room_ahead ? "room made ahead" : "grown as it goes");
        NameSet set;
        const std::vector<std::string> names = crowd(2000);  // the index grows many times
        if (room_ahead) set.reserve_more(names.size(), 30 * names.size());
        std::vector<uint32_t> numbers;
        for (const std::string& name : names)
            if (!set.contains(name)) numbers.push_back(set.insert(name));
        ASSERT_EQ(set.size(), 8 + 2 * 2000) << "the empty name, seven runs of x and the reports";
        for (std::size_t i = 0; i < set.size(); ++i) {
            const std::string name(set[static_cast<uint32_t>(i)]);
            EXPECT_EQ(set.find(name), static_cast<uint32_t>(i)) << name;
            EXPECT_EQ(set.insert(name), static_cast<uint32_t>(i)) << "inserted again: " << name;
        }
        EXPECT_EQ(set.size(), 8 + 2 * 2000) << "nothing added twice";
        EXPECT_EQ(set[numbers[1]], "Quarterly report 0.txt");
        for (const char* absent : {"Quarterly report 0.tx", "Quarterly report 0.txt ",
                                   "quarterly report 0.txt", "xxxxxxxx", "Q"})
            EXPECT_FALSE(set.contains(absent)) << absent;
    }
}

TEST(NameSet, AnEmptySetHoldsNothing) {
    const NameSet set;
    EXPECT_FALSE(set.contains(""));
    EXPECT_FALSE(set.contains("A"));
    EXPECT_EQ(set.size(), 0u);
}

TEST(NameList, NamesComeBackExactlyByNumber) {
    NameList list;
    const std::vector<std::string> names = crowd(300);
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(list.add(names[i]), i);
        if (i == names.size() / 2) list.shrink_to_fit();  // and goes on growing after
    }
    list.reserve_more(1, 3);
    EXPECT_EQ(list.add("END"), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(list[static_cast<uint32_t>(i)], names[i]) << i;
    EXPECT_EQ(list[static_cast<uint32_t>(names.size())], "END");
}

TEST(AliasBook, AHostKeepsItsAliasAndEveryAliasStaysGiven) {
    AliasBook book;
    book.given.insert("GONE~1.TXT");  // given to an entry that has gone
    book.reserve_more(2, 40);
    book.give("My Long Name.text", "MYLONG~1.TEX");
    book.give("My Long Navy.text", "MYLONG~2.TEX");
    for (int i = 0; i < 100; ++i)
        book.give("Long name " + std::to_string(i) + ".text",
                  "LONGN~" + std::to_string(i) + ".TEX");  // grown past the room made
    EXPECT_EQ(book.alias_of("My Long Name.text"), "MYLONG~1.TEX");
    EXPECT_EQ(book.alias_of("My Long Navy.text"), "MYLONG~2.TEX");
    EXPECT_EQ(book.alias_of("Long name 42.text"), "LONGN~42.TEX");
    EXPECT_EQ(book.alias_of("my long name.text"), "") << "another host name";
    EXPECT_EQ(book.alias_of("MYLONG~1.TEX"), "") << "an alias is no host name";
    for (const char* alias : {"GONE~1.TXT", "MYLONG~1.TEX", "MYLONG~2.TEX", "LONGN~99.TEX"})
        EXPECT_TRUE(book.given.contains(alias)) << alias;
    EXPECT_FALSE(book.given.contains("MYLONG~3.TEX"));
}

}  // namespace
