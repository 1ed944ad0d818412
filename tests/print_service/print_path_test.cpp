// What `zol print` accepts as the file: DOS paths on drive C: and host files inside the
// drive's folder, and the clear refusals of everything else.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "frontends/print_service/print_path.h"
#include "frontends/print_service/print_socket.h"
#include "frontends/script/print_script.h"
#include "tests/support/temp_folder.h"

namespace print_service {
namespace {

namespace fs = std::filesystem;

class Folder {
  public:
    const fs::path& path() const { return path_; }
    void file(const std::string& relative) {
        // relative must not start with a slash: joining an absolute path would drop path_ and
        // write outside the temporary folder.
        fs::create_directories((path_ / relative).parent_path());
        std::ofstream(path_ / relative) << "text\r\n";
    }

  private:
    // temp_ has to be declared before path_, whose initializer reads it.
    test_support::TempFolder temp_;
    fs::path path_ = temp_.path();
};

TEST(PrintPath, DosPathsAreTakenUpperCased) {
    struct Case {
        const char* typed;
        const char* path;
    };
    // A path without a drive letter lands on C:, one without a leading backslash starts at the
    // root, and after "C:" forward slashes count as backslashes.
    const Case cases[] = {{"c:\\docs\\memo.txt", "C:\\DOCS\\MEMO.TXT"},
                          {"\\DOCS\\A.TXT", "C:\\DOCS\\A.TXT"},
                          {"docs\\a.txt", "C:\\DOCS\\A.TXT"},
                          {"C:/docs/readme", "C:\\DOCS\\README"}};
    for (const auto& c : cases) {
        // These are DOS paths by their form alone: no file is created for them, and the drive is
        // built on an empty path.
        const DosPath got = dos_path_for(c.typed, "/", machine::dos::Drive(""));
        EXPECT_EQ(got.error, "") << c.typed;
        EXPECT_EQ(got.path, c.path) << c.typed;
    }
}

TEST(PrintPath, RefusalsSayWhy) {
    Folder drive, elsewhere;
    drive.file("DOCS/MEMO.TXT");
    drive.file("long-name.text");
    drive.file("CASE.TXT");
    drive.file("case.txt");
    elsewhere.file("SECRET.TXT");
    // The link's own name lies inside the drive, but its target does not. It has to be refused for
    // where it leads.
    fs::create_symlink(elsewhere.path() / "SECRET.TXT", drive.path() / "LINK.TXT");
    struct Case {
        std::string typed;
        const char* says;
    };
    // MEMORANDUM has ten letters where a DOS name allows eight. The long path is 3 characters for
    // "C:\", seven folders of 9 with their backslashes, and 8 for MEMO.TXT: 74, over the limit of
    // 71. "case.txt" is refused although a file has exactly that name, because CASE.TXT beside it
    // would have the same DOS name; the pair needs a host file system that tells case apart.
    const Case cases[] = {
        {"D:\\MEMO.TXT", "only drive C: exists"},
        {"C:\\DOCS\\MEMORANDUM.TXT", "not a DOS name"},
        {"C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\MEMO.TXT",
         "longer than the spooler's 71"},
        {(elsewhere.path() / "SECRET.TXT").string(), "outside drive C:"},
        {"../" + elsewhere.path().filename().string() + "/SECRET.TXT", "outside drive C:"},
        {"LINK.TXT", "outside drive C:"},
        {"case.txt", "differ only in case"},
        {"DOCS/NONE.TXT", "not a file"},
        {"", "no file given"},
    };
    const machine::dos::Drive c_drive(drive.path());
    for (const auto& c : cases) {
        const DosPath got = dos_path_for(c.typed, drive.path(), c_drive);
        // A refusal leaves the path empty, so a caller that looks only at the path cannot print a
        // refused file.
        EXPECT_EQ(got.path, "") << c.typed;
        EXPECT_NE(got.error.find(c.says), std::string::npos) << c.typed << ": " << got.error;
    }
    drive.file("DOCS/notes.txt");  // host names in any case, as the drive shows them
    const DosPath lower = dos_path_for("DOCS/notes.txt", drive.path(), c_drive);
    EXPECT_EQ(lower.path, "C:\\DOCS\\NOTES.TXT") << lower.error;
    const DosPath inside = dos_path_for("DOCS/MEMO.TXT", drive.path(), c_drive);
    EXPECT_EQ(inside.error, "");
    EXPECT_EQ(inside.path, "C:\\DOCS\\MEMO.TXT");
    // The typed path is absolute on the host, so the current folder, here "/", plays no part.
    const DosPath absolute = dos_path_for((drive.path() / "DOCS/MEMO.TXT").string(), "/", c_drive);
    EXPECT_EQ(absolute.path, "C:\\DOCS\\MEMO.TXT");
    // Nine letters and a four-letter extension do not fit 8.3. The alias keeps the first six,
    // LONG-N, adds ~1 and cuts the extension to TEX.
    const DosPath aliased = dos_path_for("long-name.text", drive.path(), c_drive);
    EXPECT_EQ(aliased.path, "C:\\LONG-N~1.TEX") << "the short alias DOS lists: " << aliased.error;
}

TEST(PrintPath, ScriptWords) {
    const script::ParsedPrint p =
        script::parse_print_words("C:\\A.TXT --printer 3 --copies 2 --raw --delete");
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.args.file, "C:\\A.TXT");
    // Users count printers from 1 and the program from 0: 3 is stored as 2. That is why 4 is
    // refused below.
    EXPECT_EQ(p.args.printer, 2);
    EXPECT_EQ(p.args.copies, 2);
    EXPECT_TRUE(p.args.raw);
    EXPECT_TRUE(p.args.delete_after);
    EXPECT_NE(script::parse_print_words("A.TXT --printer 4").error, "");
    EXPECT_NE(script::parse_print_words("A.TXT --copies 0").error, "");
    EXPECT_NE(script::parse_print_words("--raw").error, "");
}

// What a recording writes for a request reads back as the same request.
TEST(PrintPath, ScriptWordsOfARequestReadBackAsIt) {
    // Printer 2 in the second job has to be written as 3 to read back as 2, and 32767 is the
    // largest number of copies. The last three jobs cover raw and delete, alone and together.
    const PrintJob jobs[] = {
        {"C:\\A.TXT", 0, 1, false, false},
        {"C:\\DOCS\\MEMO.TXT", 2, 7, true, false},
        {"C:\\B.TXT", 1, 32767, false, true},
        {"C:\\C.TXT", 0, 2, true, true},
    };
    for (const PrintJob& job : jobs) {
        const std::string words = script::print_words(job);
        const script::ParsedPrint back = script::parse_print_words(words);
        EXPECT_EQ(back.error, "") << words;
        EXPECT_EQ(back.args.file, job.dos_path) << words;
        EXPECT_EQ(back.args.printer, job.printer) << words;
        EXPECT_EQ(back.args.copies, job.copies) << words;
        EXPECT_EQ(back.args.raw, job.raw) << words;
        EXPECT_EQ(back.args.delete_after, job.delete_after) << words;
    }
    // Printer 0, one copy and neither flag give the bare path, so the parser has to fill in
    // exactly these values when the options are missing.
    EXPECT_EQ(script::print_words(jobs[0]), "C:\\A.TXT");  // the defaults are left out
}

TEST(PrintPath, SocketFolderMustBePrivate) {
    Folder open;
    fs::permissions(open.path(), fs::perms(0755));
    EXPECT_NE(prepare_socket_folder(open.path() / "print.sock").find("other users"),
              std::string::npos);
    // Only the mode changes between the refusal above and the success below, so the refusal is
    // about the mode and not the place.
    fs::permissions(open.path(), fs::perms(0700));
    EXPECT_EQ(prepare_socket_folder(open.path() / "print.sock"), "");
    EXPECT_EQ(prepare_socket_folder(open.path() / "new" / "print.sock"), "");  // created 0700
    EXPECT_EQ(fs::status(open.path() / "new").permissions() & fs::perms::all, fs::perms(0700));
}

}  // namespace
}  // namespace print_service
