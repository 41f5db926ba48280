// The preference store: kinds, persistence through pause, damaged files.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Application.h"
#include "platform/io/Files.h"
#include "platform/io/Prefs.h"
#include "support/TestWorld.h"

using namespace Platform;

TEST(Prefs, KeepsKindsAndSurvivesAReopenAfterPause) {
    TestSupport::TempFolder folder;
    Prefs::Open(folder.Path());
    Prefs::SetInt("Volume_On", 1);
    Prefs::SetFloat("speed", 1.0f);
    Prefs::SetString("CurrentLanguage", "English");
    Application::NotifyPause(true);
    Application::NotifyPause(false);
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
    Prefs::Open(folder.Path());
    EXPECT_FALSE(Prefs::HasKey("anything"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "prefs.json.damaged"));
    Prefs::SetInt("a", 2);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(ReadFile(folder.Path() / "prefs.json.damaged").value(), "{ not json");
    Prefs::Close();
}

TEST(Files, AtomicWriteReplacesWholeOrLeavesTheOldFile) {
    TestSupport::TempFolder folder;
    const auto path = folder.Path() / "data.bin";
    ASSERT_TRUE(WriteFileAtomic(path, "first, longer content"));
    ASSERT_TRUE(WriteFileAtomic(path, "second"));
    EXPECT_EQ(ReadFile(path).value(), "second");
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(folder.Path() / "no-such-folder" / "x", "y", &error));
    EXPECT_NE(error.find("cannot create a file in"), std::string::npos);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}
