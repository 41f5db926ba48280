// The preference store: kinds, persistence through pause, damaged files.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Application.h"
#include "platform/io/Files.h"
#include "platform/io/Prefs.h"
#include "support/TestWorld.h"

using namespace Platform;

// Opens the static preference store on a temporary folder, changes it through the public calls,
// and then reads back either the store or the files on disk. Opening again replaces what is in
// memory with what the file holds, which is how the tests prove that something was saved. As the
// store is shared by the whole process, the Prefs tests close it at their end. The atomic file
// write is also tested by itself.
TEST(Prefs, KeepsKindsAndSurvivesAReopenAfterPause) {
    TestSupport::TempFolder folder;
    Prefs::Open(folder.Path());
    Prefs::SetInt("Volume_On", 1);
    Prefs::SetFloat("speed", 1.0f);
    Prefs::SetString("CurrentLanguage", "English");
    // The pause is what writes the file; Save is not called here.
    Application::NotifyPause(true);
    Application::NotifyPause(false);
    // Clears the values in memory, so those found after reopening can have come from the file
    // alone.
    Prefs::DeleteAll();
    Prefs::Open(folder.Path());
    EXPECT_EQ(Prefs::GetInt("Volume_On"), 1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("speed"), 1.0f);
    EXPECT_EQ(Prefs::GetString("CurrentLanguage"), "English");
    // Another kind reads as the default, not as a conversion.
    EXPECT_EQ(Prefs::GetInt("speed", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("Volume_On", -1), -1);
    EXPECT_FALSE(Prefs::HasKey("missing"));
    Prefs::Close();
}

TEST(Prefs, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    TestSupport::TempFolder folder;
    { std::ofstream(folder.Path() / Prefs::kFileName) << "{ not json"; }
    // The braces around the stream above close it, so the text is on disk before Open reads it.
    Prefs::Open(folder.Path());
    EXPECT_FALSE(Prefs::HasKey("anything"));
    std::filesystem::path aside;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        if (entry.path().filename().string().starts_with("prefs.json.damaged-")) aside = entry.path();
    ASSERT_FALSE(aside.empty());
    Prefs::SetInt("a", 2);
    EXPECT_TRUE(Prefs::Save());
    // The copy set aside keeps its exact bytes even after a save has written a new preference
    // file.
    EXPECT_EQ(ReadFile(aside).value(), "{ not json");
    Prefs::Close();
}

TEST(Prefs, DeeplyNestedFileIsKeptAsideAndQuitStillSaves) {
    TestSupport::TempFolder folder;
    { std::ofstream(folder.Path() / Prefs::kFileName) << "{\"k\": " << std::string(100000, '[') << std::string(100000, ']') << "}"; }
    Prefs::Open(folder.Path());
    // A parser that calls itself for each of the 100000 levels could exhaust the stack; Open has
    // to return with an empty store instead.
    EXPECT_FALSE(Prefs::HasKey("k"));
    Prefs::SetInt("Volume_On", 1);
    Application::OnQuit().Invoke();
    EXPECT_EQ(ReadFile(folder.Path() / Prefs::kFileName).value_or("").find('['), std::string::npos);
    // Reopening shows that quitting wrote a readable file: the check above would also pass with no
    // file there.
    Prefs::Open(folder.Path());
    EXPECT_EQ(Prefs::GetInt("Volume_On"), 1);
    Prefs::Close();
}

TEST(Prefs, IntegersBeyondIntReadAsTheDefault) {
    TestSupport::TempFolder folder;
    { std::ofstream(folder.Path() / Prefs::kFileName) << R"({"big": 18446744073709551615, "low": -2147483649, "ok": -5})"; }
    Prefs::Open(folder.Path());
    // The first number is 2^64 - 1 and the second is one below the smallest 32-bit int. Cut to 32
    // bits they would read as -1 and 2147483647, so getting 7 shows that neither is wrapped.
    EXPECT_EQ(Prefs::GetInt("big", 7), 7);
    EXPECT_EQ(Prefs::GetInt("low", 7), 7);
    EXPECT_EQ(Prefs::GetInt("ok", 7), -5);
    Prefs::Close();
}

TEST(Files, AtomicWriteReplacesWholeOrLeavesTheOldFile) {
    TestSupport::TempFolder folder;
    const auto path = folder.Path() / "data.bin";
    ASSERT_TRUE(WriteFileAtomic(path, "first, longer content"));
    ASSERT_TRUE(WriteFileAtomic(path, "second"));
    // The second text is shorter, so writing over the old file in place would leave its tail
    // behind.
    EXPECT_EQ(ReadFile(path).value(), "second");
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(folder.Path() / "no-such-folder" / "x", "y", &error));
    EXPECT_NE(error.find("cannot create a file in"), std::string::npos);
    // One entry means that no temporary file stays behind, neither from the two writes nor from
    // the failed one, and that the missing folder was not created.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(Prefs, TemporaryFilesOfKilledSavesAreRemovedAtOpen) {
    TestSupport::TempFolder folder;
    // Both names end in six characters after the last dot. The file below ends in four and has to
    // survive, so the name's start alone does not decide.
    for (const char* name : {".prefs.json.a1B2c3", ".prefs.json.Zz9yY8"}) std::ofstream(folder.Path() / name) << "{\"half";
    { std::ofstream(folder.Path() / ".prefs.json.keep") << "not ours: another length"; }
    Prefs::Open(folder.Path());
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / ".prefs.json.a1B2c3"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / ".prefs.json.Zz9yY8"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / ".prefs.json.keep"));
    Prefs::Close();
}

TEST(Prefs, ALinkIsSavedThroughAndALinkToNothingTurnsSavingOff) {
    TestSupport::TempFolder folder;
    TestSupport::TempFolder drive;
    const auto target = drive.Path() / "prefs.json";
    const auto link = folder.Path() / Prefs::kFileName;
    { std::ofstream(target) << R"({"Volume_On": 1})"; }
    std::filesystem::create_symlink(target, link);
    Prefs::Open(folder.Path());
    EXPECT_EQ(Prefs::GetInt("Volume_On"), 1);
    Prefs::SetInt("Volume_On", 0);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_TRUE(Prefs::LastSaveProblem().empty());
    // Renaming a new file onto the link's own path would replace the link, so the save has to
    // write to the target.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_NE(ReadFile(target).value().find("\"Volume_On\": 0"), std::string::npos);

    // Damaged behind the link: kept aside beside the target, and the next save still goes through.
    { std::ofstream(target) << "{ not json"; }
    Prefs::Open(folder.Path());
    EXPECT_FALSE(Prefs::HasKey("Volume_On"));
    EXPECT_TRUE(Prefs::Save());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    int kept = 0;
    // Counted in the target's folder, not in the one that holds the link.
    for (const auto& entry : std::filesystem::directory_iterator(drive.Path()))
        kept += entry.path().filename().string().starts_with("prefs.json.damaged-");
    EXPECT_EQ(kept, 1);

    // The link now points to nothing. Saving must neither create the target nor replace the link,
    // and the problem text has to name both paths.
    std::filesystem::remove(target);
    Prefs::Open(folder.Path());
    Prefs::SetInt("Volume_On", 1);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(Prefs::LastSaveProblem(), "Cannot read the preference file " + link.string() + " (a link to " + target.string() +
                                            ", which is missing); it is kept and the preferences are not saved in this run");
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    Prefs::Close();
}
