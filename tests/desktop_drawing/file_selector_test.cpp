// The file selector over drive C: what it lists, how it moves between folders, and the
// limits of the path and name it answers with.
#include <gtest/gtest.h>

#include <fstream>

#include "desktop/dialogs/file_selector.h"
#include "tests/support/temp_folder.h"

namespace drawing_test {
namespace {

using namespace desktop;
namespace fs = std::filesystem;

// Runs the file selector on a small folder tree of its own, without a desktop around it. A
// DriveSource over the tree supplies the listings, and each FileSelector starts from a path with a
// pattern and a name. The tests feed it clicks and keys through handle(), which answers true when
// the selector is finished, then read back path(), name(), entries() and notes(). Clicks are aimed
// by label at the controls of the moment, so an event has to be made while its label is on show.
class Selector : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder comes first: an ofstream does not create the folders of its path, so
        // Letters/A.TXT would silently fail to appear.
        fs::create_directories(root / "Letters");
        for (const char* f :
             {"MEMO.TXT", "readme", "pic.piv", "LONGFILENAME.TXT", "two.dots.txt", "Letters/A.TXT"})
            std::ofstream(root / f) << "x";
        // A link leading out of the drive's root. The listing of "*.*" expects no OUT among its
        // entries.
        fs::create_symlink(fs::temp_directory_path(), root / "OUT");
    }

    // Finds the control by its label and aims 2 pixels inside its top left corner. A missing label
    // is reported with ADD_FAILURE, since the fatal assertions can't be used in a function that
    // returns a value; the test then goes on with an empty event.
    static InputEvent click_on(const FileSelector& s, const std::string& label, int clicks = 1) {
        for (const auto& c : s.controls())
            if (c.label == label) {
                InputEvent e;
                e.kind = InputEvent::Kind::button;
                e.x = static_cast<int16_t>(c.rect.x + 2), e.y = static_cast<int16_t>(c.rect.y + 2);
                e.clicks = static_cast<int16_t>(clicks);
                return e;
            }
        ADD_FAILURE() << "no control " << label;
        return {};
    }
    // Sets the character alone: the kind stays at its default and no scan code is put in the high
    // byte.
    static InputEvent key(uint8_t c) {
        InputEvent e;
        e.key = c;
        return e;
    }

    // Must be declared before root, which is initialised from its path.
    test_support::TempFolder temp;
    fs::path root = temp.path();
};

TEST_F(Selector, ListsFoldersAndMatchingDosNamesOnly) {
    DriveSource source{machine::dos::Drive(root)};
    struct Case {
        std::string path;
        std::vector<FolderEntry> shown;
    };
    const Case cases[] = {
        {"C:\\*.*",
         {{"LETTERS", true},
          {"LONGFI~1.TXT", false},
          {"MEMO.TXT", false},
          {"PIC.PIV", false},
          {"README", false},
          {"TWODOT~1.TXT", false}}},
        {"C:*.TXT",
         {{"LETTERS", true},
          {"LONGFI~1.TXT", false},
          {"MEMO.TXT", false},
          {"TWODOT~1.TXT", false}}},
        {"C:\\*", {{"LETTERS", true}, {"README", false}}},
        {"C:\\M???.*", {{"LETTERS", true}, {"MEMO.TXT", false}}},
        {"C:\\LETTERS\\*.*", {{"..", true}, {"A.TXT", false}}},
        {"C:\\NOWHERE\\*.*", {{"..", true}}},
        {"A:*.*", {}},  // a drive the source does not serve
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FileSelector s(&source, c.path, "");
        EXPECT_EQ(s.entries(), c.shown);
    }
}

TEST_F(Selector, FoldersOpenAndFilesAreChosen) {
    DriveSource source{machine::dos::Drive(root)};
    FileSelector s(&source, "C:*.*", "");
    EXPECT_FALSE(s.handle(click_on(s, "LETTERS")));
    EXPECT_EQ(s.path(), "C:\\LETTERS\\*.*");
    // One click puts the file's name on the name line and leaves the selector open; the double
    // click on MEMO.TXT further down also finishes it with OK.
    EXPECT_FALSE(s.handle(click_on(s, "A.TXT")));
    EXPECT_EQ(s.name(), "A.TXT");
    EXPECT_FALSE(s.handle(click_on(s, "..")));
    EXPECT_EQ(s.path(), "C:\\*.*");
    EXPECT_TRUE(s.handle(click_on(s, "MEMO.TXT", 2)));
    EXPECT_TRUE(s.answered_ok());
    EXPECT_EQ(s.name(), "MEMO.TXT");

    FileSelector cancelled(&source, "C:\\*.*", "OLD.TXT");
    // Cancel finishes the selector as well, so handle() answers true here too; answered_ok() tells
    // the two endings apart.
    EXPECT_TRUE(cancelled.handle(click_on(cancelled, "Cancel")));
    EXPECT_FALSE(cancelled.answered_ok());
    EXPECT_EQ(cancelled.name(), "OLD.TXT");
}

TEST_F(Selector, ADoubleClickOnAFolderOpensItOnly) {
    fs::create_directories(root / "Letters" / "Old");
    DriveSource source{machine::dos::Drive(root)};
    FileSelector s(&source, "C:\\*.*", "");
    // Both clicks at the place of the first; the folder's line shows something else by the
    // second ("..", a folder inside).
    const auto double_click = [&](const std::string& label) {
        // Made once, before the folder opens: looking the label up again for the second click
        // could find it elsewhere or not at all.
        InputEvent click = click_on(s, label);
        s.handle(click);
        click.clicks = 2;
        return s.handle(click);
    };
    EXPECT_FALSE(double_click("LETTERS"));
    EXPECT_EQ(s.path(), "C:\\LETTERS\\*.*") << "not up again by \"..\"";
    EXPECT_FALSE(double_click("OLD"));
    EXPECT_EQ(s.path(), "C:\\LETTERS\\OLD\\*.*");
    EXPECT_FALSE(double_click(".."));
    EXPECT_EQ(s.path(), "C:\\LETTERS\\*.*") << "not into OLD again";
    // A host that reports a double click as one event: the folder opens.
    EXPECT_FALSE(s.handle(click_on(s, "OLD", 2)));
    EXPECT_EQ(s.path(), "C:\\LETTERS\\OLD\\*.*");
    // A second click on another line than the one that opened the folder is a click of its own.
    EXPECT_FALSE(s.handle(click_on(s, "..")));
    // This double click comes right after ".." opened LETTERS, yet it counts in full because it
    // lies on another line.
    EXPECT_TRUE(s.handle(click_on(s, "A.TXT", 2)));
    EXPECT_EQ(s.name(), "A.TXT");
}

TEST_F(Selector, TheDirectoryLineStartsAtTheRoot) {
    DriveSource source{machine::dos::Drive(root)};
    for (const char* given : {"C:*.*", "c:*.*", "C:\\*.*", "*.*", ""}) {
        const FileSelector s(&source, given, "");
        EXPECT_EQ(s.path(), "C:\\*.*") << given;
    }
    // A folder given without a backslash after the drive is taken from the root, and its pattern
    // is kept.
    EXPECT_EQ(FileSelector(&source, "C:LETTERS\\*.TXT", "").path(), "C:\\LETTERS\\*.TXT");
}

TEST_F(Selector, LongNamesByTheirAliasesAndNeitherOfACaseTwin) {
    // The alias drops the blanks, keeps six letters before "~1" and cuts the extension to three:
    // MYLONG~1.TEX.
    std::ofstream(root / "My Long Name.text") << "x";
    std::ofstream(root / "memo.txt") << "twin of MEMO.TXT";
    DriveSource source{machine::dos::Drive(root)};
    FileSelector s(&source, "C:\\*.TEX", "");
    EXPECT_EQ(s.entries(), (std::vector<FolderEntry>{{"LETTERS", true}, {"MYLONG~1.TEX", false}}));
    EXPECT_FALSE(s.handle(click_on(s, "MYLONG~1.TEX")));
    EXPECT_EQ(s.name(), "MYLONG~1.TEX");
    FileSelector all(&source, "C:\\M*.*", "");
    EXPECT_EQ(all.entries(), (std::vector<FolderEntry>{{"LETTERS", true}, {"MYLONG~1.TEX", false}}))
        << "MEMO.TXT and memo.txt are neither shown";
    // ... but named below the list, with why.
    EXPECT_EQ(all.notes(),
              (std::vector<std::string>{"MEMO.TXT, memo.txt: names differ only", "in case"}));
    // A selector without a source has no notes, so its height is the plain one to compare with.
    EXPECT_GT(all.area().h, FileSelector(nullptr, "C:\\*.*", "").area().h);
}

TEST_F(Selector, HiddenNamesAreNamedInAtMostThreeLines) {
    struct Case {
        std::vector<const char*> files;
        std::vector<std::string> notes;
    };
    // Notes are broken between words: "MEMO.TXT, memo.txt: names differ only" is 37 characters,
    // and " in" would make it 40. What does not fit in the third line ends in "...".
    const Case cases[] = {
        {{}, {}},
        {{"Letters/a.txt"}, {}},  // another folder's twin
        {{"memo.txt", "Memo.Txt"}, {"MEMO.TXT, Memo.Txt, memo.txt: names", "differ only in case"}},
        {{"memo.txt", "README", "x.txt", "X.TXT"},  // README: a twin of the fixture's readme
         {"MEMO.TXT, memo.txt: names differ only", "in case; README, readme: names differ",
          "only in case; X.TXT, x.txt: names..."}},
    };
    for (const Case& c : cases) {
        std::vector<fs::path> made;
        for (const char* f : c.files) {
            std::ofstream(root / f) << "x";
            made.push_back(root / f);
        }
        DriveSource source{machine::dos::Drive(root)};
        FileSelector s(&source, "C:\\*.*", "");
        EXPECT_EQ(s.notes(), c.notes) << c.files.size();
        // Each case's files go again, or they would be twins in the next case's listing.
        for (const auto& p : made) fs::remove(p);
    }
}

TEST_F(Selector, TheDirectoryLineCanBeTyped) {
    DriveSource source{machine::dos::Drive(root)};
    FileSelector s(&source, "C:\\*.*", "");
    // The click moves typing to the directory line, which keeps its text: "C:\*.*" less one
    // character and with "txt" added becomes "C:\*.TXT".
    s.handle(click_on(s, "Directory"));
    s.handle(key(KEY_BACKSPACE));  // the last "*"
    for (const char c : std::string("txt")) s.handle(key(static_cast<uint8_t>(c)));
    EXPECT_EQ(s.path(), "C:\\*.*");  // not yet: Return shows it
    // Return on the directory line opens the path and leaves the selector open, unlike Return on
    // the name line.
    EXPECT_FALSE(s.handle(key(KEY_RETURN)));
    EXPECT_EQ(s.path(), "C:\\*.TXT");
    EXPECT_EQ(s.entries(), (std::vector<FolderEntry>{{"LETTERS", true},
                                                     {"LONGFI~1.TXT", false},
                                                     {"MEMO.TXT", false},
                                                     {"TWODOT~1.TXT", false}}));

    s.handle(click_on(s, "Directory"));
    for (const char c : std::string("ZZZ")) s.handle(key(static_cast<uint8_t>(c)));
    s.handle(key(KEY_ESCAPE));
    EXPECT_EQ(s.path(), "C:\\*.TXT");  // Escape keeps the old line
    for (const char c : std::string("memo.txt")) s.handle(key(static_cast<uint8_t>(c)));
    EXPECT_EQ(s.name(), "MEMO.TXT");  // keys went back to the name line
    s.handle(click_on(s, "Directory"));
    // "C:\*.TXT" has 8 characters, so the last two backspaces meet an empty line and must do
    // nothing.
    for (int i = 0; i < 10; ++i) s.handle(key(KEY_BACKSPACE));
    for (const char c : std::string("c:\\letters\\")) s.handle(key(static_cast<uint8_t>(c)));
    s.handle(key(KEY_RETURN));
    EXPECT_EQ(s.path(), "C:\\LETTERS\\*.*");  // no pattern: all files
}

TEST_F(Selector, TheListScrollsWithinItsEntries) {
    for (int i = 0; i < 12; ++i)
        std::ofstream(root / ("F" + std::to_string(10 + i) + ".TXT")) << "x";
    DriveSource source{machine::dos::Drive(root)};
    FileSelector s(&source, "C:\\*.TXT", "");
    ASSERT_EQ(s.entries().size(), 16u);  // LETTERS, F10 to F21, LONGFI~1, MEMO, TWODOT~1
    s.handle(click_on(s, "^"));
    EXPECT_EQ(s.first_shown(), 0);
    // Scrolling stops with the last entry on the last line, so further clicks leave first_shown()
    // at 16 less LIST_LINES.
    for (int i = 0; i < 10; ++i) s.handle(click_on(s, "v"));
    EXPECT_EQ(s.first_shown(), 16 - FileSelector::LIST_LINES);
    s.handle(click_on(s, "TWODOT~1.TXT"));  // the last entry is in view now
    EXPECT_EQ(s.name(), "TWODOT~1.TXT");
    s.handle(click_on(s, "^"));
    EXPECT_EQ(s.first_shown(), 16 - FileSelector::LIST_LINES - 1);
}

TEST_F(Selector, TheNameLineTakesTwelveCharactersUpperCased) {
    FileSelector s(nullptr, "C:\\*.*", "");
    // "LETTER.TXT" fills 10 of the 12 places; the skipped blank takes none, so "AN" still fits and
    // the rest is dropped.
    for (const char c : std::string("letter.txt and more")) s.handle(key(static_cast<uint8_t>(c)));
    EXPECT_EQ(s.name(), "LETTER.TXTAN");  // blanks are not taken
    s.handle(key(KEY_BACKSPACE));
    EXPECT_EQ(s.name(), "LETTER.TXTA");
    s.handle(key(KEY_ESCAPE));
    EXPECT_EQ(s.name(), "");
    // An empty name does not hold Return back: the selector finishes with OK, and its caller gets
    // an empty name.
    EXPECT_TRUE(s.handle(key(KEY_RETURN)));
    EXPECT_TRUE(s.answered_ok());
    EXPECT_TRUE(s.entries().empty());  // no drive at all
}

TEST_F(Selector, APathThatWouldNotFitIsNotOpened) {
    // "C:\" and six folders of eight letters: 57 characters, 60 with "*.*"; a seventh would
    // make 69, past the 67 the caller's buffer holds.
    fs::path deep = root;
    std::string path = "C:\\";
    for (char c = 'A'; c <= 'G'; ++c) {
        deep /= std::string(8, c);
        // Seven folders are made on the disk but the path stops at the sixth, which leaves
        // GGGGGGGG as an entry to click.
        if (c < 'G') path += std::string(8, c) + "\\";
    }
    fs::create_directories(deep);
    DriveSource source{machine::dos::Drive(root)};
    FileSelector s(&source, path + "*.*", "");
    ASSERT_EQ(s.path().size(), 60u);
    s.handle(click_on(s, "GGGGGGGG"));
    EXPECT_EQ(s.path(), path + "*.*");

    // The limits hold for what the constructor is given too: this path has 83 characters and the
    // name 30.
    const std::string too_long = "C:\\" + std::string(80, 'X');
    EXPECT_LE(FileSelector(&source, too_long, std::string(30, 'N')).path().size(),
              FileSelector::PATH_LENGTH);
    EXPECT_EQ(FileSelector(&source, too_long, std::string(30, 'N')).name().size(),
              FileSelector::NAME_LENGTH);
}

}  // namespace
}  // namespace drawing_test
