// Bounded reads and mappings: regular files only, size limits, no blocking; files kept aside under
// free names.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <set>

#include "platform/io/Files.h"
#include "platform/io/JsonFile.h"
#include "support/TestWorld.h"

using namespace Platform;

// Puts the file and JSON helpers before awkward input: pipes, devices, folders, empty files, links
// and deep nesting. The file tests build their paths in temporary folders of their own, call a
// helper, then compare the returned status or error text and what is left on disk. The JSON test
// needs no files and works on strings alone.
TEST(Files, ReadsOnlyRegularFilesUpToTheLimit) {
    TestSupport::TempFolder folder;
    const auto fifo = folder.Path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    { std::ofstream(folder.Path() / "small") << "12345"; }
    struct Case {
        std::filesystem::path path;
        uint64_t limit;
        FileReadStatus status;
        std::string error;
    };
    // The limit is inclusive: five bytes pass a limit of 5, while a limit of 4 refuses the file
    // instead of returning its first four bytes. A missing file has its own status and no error
    // text, so callers can tell it from one that cannot be read.
    const Case cases[] = {
        {folder.Path() / "small", 5, FileReadStatus::Read, ""},
        {folder.Path() / "small", 4, FileReadStatus::Unreadable, "larger than 4 bytes"},
        {folder.Path() / "missing", 5, FileReadStatus::Missing, ""},
        {fifo, 5, FileReadStatus::Unreadable, "not a regular file"},  // would block for ever
        {"/dev/zero", 5, FileReadStatus::Unreadable, "not a regular file"},  // would fill memory
        {folder.Path(), 5, FileReadStatus::Unreadable, "not a regular file"},
    };
    for (const Case& c : cases) {
        const FileRead read = ReadFileChecked(c.path, c.limit);
        EXPECT_EQ(read.status, c.status) << c.path;
        EXPECT_EQ(read.error, c.error) << c.path;
        if (read.Ok()) {
            EXPECT_EQ(read.bytes, "12345");
        }
    }
}

TEST(Files, MapsOnlyRegularFilesWithBytes) {
    TestSupport::TempFolder folder;
    const auto fifo = folder.Path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    { std::ofstream(folder.Path() / "small") << "12345"; }
    { std::ofstream(folder.Path() / "empty"); }
    const std::unique_ptr<MappedFile> mapped = MappedFile::Open(folder.Path() / "small");
    ASSERT_TRUE(mapped);
    // Mapped bytes have no terminating zero, so the string must be built from the pointer together
    // with the size.
    EXPECT_EQ(std::string(static_cast<const char*>(mapped->Data()), mapped->Size()), "12345");
    // The empty file is refused as well, because a mapping of zero bytes is not possible with
    // mmap.
    for (const std::filesystem::path& refused : {folder.Path() / "missing", folder.Path() / "empty", fifo,
                                                 std::filesystem::path("/dev/zero"), folder.Path()}) {
        EXPECT_FALSE(MappedFile::Open(refused)) << refused;
    }
}

TEST(Files, MoveAsideNeverReplacesAnEarlierFileKeptAside) {
    TestSupport::TempFolder folder;
    const auto file = folder.Path() / "save.dat";
    std::set<std::filesystem::path> kept;
    for (int i = 0; i < 3; ++i) {
        { std::ofstream(file) << "damage " << i; }
        // MoveAside returns the name it chose. The set drops duplicates, so three entries at the
        // end prove that three different names were used.
        const auto aside = MoveAside(file, "damaged");
        ASSERT_TRUE(aside);
        kept.insert(*aside);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    EXPECT_EQ(kept.size(), 3u);
    for (const auto& path : kept) EXPECT_TRUE(ReadFile(path).value().starts_with("damage "));
}

TEST(JsonFile, NestingDepthIsBoundedAndCountedOutsideStrings) {
    struct Case {
        std::string text;
        int depth;
    };
    // The fourth text opens an object, an array, an object and an array, which makes 4. In the
    // fifth, the brackets stand inside strings, also after an escaped quote, so only the outer
    // array counts.
    const Case cases[] = {{"5", 0}, {"[]", 1}, {R"({"a": [1, {"b": []}]})", 4}, {R"(["[[[[", "\"[["])", 1},
                          {std::string(200, '[') + std::string(200, ']'), 200}};
    for (const Case& c : cases) EXPECT_EQ(JsonNestingDepth(c.text), c.depth) << c.text;
    std::string error;
    // Both long texts are well-formed, so the depth alone decides: 129 levels are refused and 128
    // are read. The message differs from the one for broken syntax.
    EXPECT_FALSE(ParseJson(std::string(129, '[') + std::string(129, ']'), error));
    EXPECT_EQ(error, "nested deeper than 128 levels");
    EXPECT_TRUE(ParseJson(std::string(128, '[') + std::string(128, ']'), error));
    EXPECT_FALSE(ParseJson("{", error));
    EXPECT_EQ(error, "not valid JSON");
}

TEST(Files, LinksAreWrittenThroughAndALinkToNothingIsRefused) {
    TestSupport::TempFolder data;
    TestSupport::TempFolder drive;  // where the links point, as a second drive would
    const auto target = drive.Path() / "real.dat";
    const auto link = data.Path() / "save.dat";
    { std::ofstream(target) << "old"; }
    std::filesystem::create_symlink(target, link);
    // Renaming a finished temporary file over the link would replace the link itself and leave the
    // target old. The write therefore has to go to the file the link leads to.
    ASSERT_TRUE(WriteFileAtomic(link, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link stays";
    EXPECT_EQ(ReadFile(target).value(), "new");
    EXPECT_EQ(WriteTargetOf(link).value(), target);
    // A relative link through another link.
    std::filesystem::create_symlink("save.dat", data.Path() / "again.dat");
    // The chain is again.dat, save.dat, real.dat. The first link holds only a bare name, which
    // must be resolved from the link's own folder and not from the working directory.
    ASSERT_TRUE(WriteFileAtomic(data.Path() / "again.dat", "newer"));
    EXPECT_EQ(ReadFile(target).value(), "newer");
    EXPECT_TRUE(std::filesystem::is_symlink(data.Path() / "again.dat"));

    // The drive is gone: the link is kept, reading says so, writing refuses.
    std::filesystem::remove(target);
    const FileRead read = ReadFileChecked(link);
    // A link to nothing must not read as Missing, the status of a file that was never there.
    EXPECT_EQ(read.status, FileReadStatus::Unreadable);
    EXPECT_EQ(read.error, "a link to " + target.string() + ", which is missing");
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(link, "lost", &error));
    EXPECT_EQ(error, "cannot write " + link.string() + ": it is a link to " + target.string() + ", which is missing");
    // The refused write must not have created the target either.
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(std::filesystem::is_symlink(link));

    // Each link points to the other, so following them has no end and both reading and writing
    // have to give up.
    std::filesystem::create_symlink("loop.b", data.Path() / "loop.a");
    std::filesystem::create_symlink("loop.a", data.Path() / "loop.b");
    EXPECT_EQ(ReadFileChecked(data.Path() / "loop.a").status, FileReadStatus::Unreadable);
    EXPECT_FALSE(WriteFileAtomic(data.Path() / "loop.a", "x", &error));
    EXPECT_NE(error.find("loop"), std::string::npos) << error;
}
