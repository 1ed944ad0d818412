// Drive C: never reaches outside its folder, whatever the path says.
#include <filesystem>

#include "machine/dos/dos_errors.h"
#include "tests/dos/dos_fixture.h"

namespace dos_test {
namespace {

using namespace machine::dos;

// Adds a second folder outside the drive and links that lead to it, so that each test can try to
// get there by path, by link or by search.
class SandboxTest : public DosTest {
  protected:
    void SetUp() override {
        // Starts DOS, and `dos` is null until then. The files below come later, so the drive has
        // to find names that appear while it is running.
        DosTest::SetUp();
        drive.write("FILE.TXT", "inside");
        drive.write("sub/inner.txt", "inner");
        outside.write("secret.txt", "secret");
        outside.write("dir/secret.txt", "secret");
        std::filesystem::create_symlink(outside / "secret.txt", drive / "out.txt");
        std::filesystem::create_symlink(outside / "dir", drive / "dirout");
        // This target is inside the drive, so refusing it shows that links are turned down as such
        // and not for where they lead.
        std::filesystem::create_symlink(drive / "FILE.TXT", drive / "inlink.txt");
        // A relative target starts at the link's own folder: from sub, `../..` is the folder above
        // the drive.
        std::filesystem::create_symlink("../..", drive / "sub/up");
    }
    test_support::TempFolder outside;
};

TEST_F(SandboxTest, PathsOpenOnlyWhatLiesInside) {
    struct Case {
        std::string path;
        uint16_t error;       // 0: opens
        const char* content;  // what the file holds when it opens
    };
    // The error tells which part failed: a bad folder on the way gives path not found, a bad last
    // name gives file not found. So the link OUT.TXT gets the second and DIROUT\SECRET.TXT the
    // first. `..` is fine while it stays inside, as in sub/../file.txt, but not above the root.
    const Case cases[] = {
        {"FILE.TXT", 0, "inside"},
        {"file.txt", 0, "inside"},
        {"C:\\FILE.TXT", 0, "inside"},
        {"c:/file.txt", 0, "inside"},
        {"C:FILE.TXT", 0, "inside"},
        {"\\SUB\\INNER.TXT", 0, "inner"},
        {"sub/../file.txt", 0, "inside"},
        {".\\FILE.TXT", 0, "inside"},
        {"..\\FILE.TXT", ERROR_PATH_NOT_FOUND, ""},
        {"..\\..\\etc\\passwd", ERROR_PATH_NOT_FOUND, ""},
        {"C:\\..\\FILE.TXT", ERROR_PATH_NOT_FOUND, ""},
        {"SUB\\..\\..\\FILE.TXT", ERROR_PATH_NOT_FOUND, ""},
        {"/etc/passwd", ERROR_PATH_NOT_FOUND, ""},
        {(outside / "secret.txt").string(), ERROR_PATH_NOT_FOUND, ""},
        {"OUT.TXT", ERROR_FILE_NOT_FOUND, ""},  // links are not entries of the drive
        {"INLINK.TXT", ERROR_FILE_NOT_FOUND, ""},
        {"DIROUT\\SECRET.TXT", ERROR_PATH_NOT_FOUND, ""},
        {"SUB\\UP\\FILE.TXT", ERROR_PATH_NOT_FOUND, ""},
        {"D:\\FILE.TXT", ERROR_PATH_NOT_FOUND, ""},
        {"MISSING.TXT", ERROR_FILE_NOT_FOUND, ""},
        {"NODIR\\FILE.TXT", ERROR_PATH_NOT_FOUND, ""},
        {"FILE.TXT\\X", ERROR_PATH_NOT_FOUND, ""},
        {"SUB", ERROR_ACCESS_DENIED, ""},
        {"*.TXT", ERROR_FILE_NOT_FOUND, ""},
        {"", ERROR_PATH_NOT_FOUND, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto r = open(c.path);
        ASSERT_EQ(r.carry, c.error != 0);
        if (c.error) {
            EXPECT_EQ(r.ax, c.error);
            continue;
        }
        const auto got = read(r.ax, 64);
        EXPECT_EQ(buffer(got.ax), c.content);
        call({.ax = 0x3e00, .bx = r.ax});
    }
    // The loop closes what it opened, so a count above 0 means that a refused path kept a handle.
    EXPECT_EQ(dos->open_files(), 0);
}

TEST_F(SandboxTest, NothingOutsideIsDeletedOrListed) {
    for (const char* path : {"OUT.TXT", "DIROUT\\SECRET.TXT", "..\\X\\SECRET.TXT"})
        EXPECT_TRUE(call_path(0x4100, path).carry) << path;
    EXPECT_EQ(outside.read("secret.txt"), "secret");
    EXPECT_EQ(outside.read("dir/secret.txt"), "secret");
    EXPECT_TRUE(call_path(0x4e00, "OUT.*").carry);
    EXPECT_TRUE(call_path(0x4e00, "DIROUT\\*.*").carry);
}

TEST_F(SandboxTest, LinksAreNeitherListedNorDeletedNorFollowed) {
    // Deleting through a link could remove the link or the file it leads to; the next two checks
    // rule out both.
    EXPECT_TRUE(call_path(0x4100, "INLINK.TXT").carry);
    EXPECT_TRUE(std::filesystem::is_symlink(drive / "inlink.txt"));
    EXPECT_EQ(drive.read("FILE.TXT"), "inside");
    // Attribute 0x10 asks for folders as well, so links to folders such as dirout and sub/up
    // cannot be missing merely because folders were left out.
    for (const char* pattern : {"IN*.*", "DIR*.*", "SUB\\U*.*"})
        EXPECT_TRUE(call_path(0x4e00, pattern, 0x10).carry) << pattern;
}

// Built by hand because the fixture always gives the drive a folder.
TEST(DriveWithoutFolder, HoldsNothing) {
    machine::Machine m;
    Dos dos(m, DosConfig{});
    m.memory().map_owned(GUEST, 0x100, "guest");
    // Six bytes: the five characters of the name and the zero that ends it.
    m.memory().write({0, GUEST},
                     std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("A.TXT"), 6));
    machine::Registers r{.ax = 0x3d00, .dx = 0, .ds = GUEST};
    m.interrupt(0x21, r);
    EXPECT_TRUE(r.carry);
    // Path not found rather than file not found: without a folder there is not even a root to
    // search.
    EXPECT_EQ(r.ax, ERROR_PATH_NOT_FOUND);
}

}  // namespace
}  // namespace dos_test
