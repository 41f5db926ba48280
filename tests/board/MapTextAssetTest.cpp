// Map texts loaded from a folder: file-name order, bytes kept, byte order mark dropped.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/io/TextAsset.h"
#include "support/TestWorld.h"

using Platform::TextAsset;

namespace {
// Writes files byte for byte into a temporary folder and loads them back as text assets. Binary
// mode matters, since text mode could change the line endings that the tests compare.
void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}
}  // namespace

TEST(MapTextAsset, FolderLoadsInFileNameOrder) {
    TestSupport::TempFolder folder;
    Write(folder.Path() / "level_010.txt", "ten");
    Write(folder.Path() / "level_002.txt", "a\r\nb\r\n");
    // The literal is split because a hex escape takes in each hex digit that follows, and the "da"
    // of "data=" would be read as part of it.
    Write(folder.Path() / "level_001.txt", "\xEF\xBB\xBF" "data=");
    Write(folder.Path() / "notes.md", "not a map");
    // A folder whose name has the right extension must be skipped, not opened as a file.
    std::filesystem::create_directory(folder.Path() / "old.txt");

    std::string error;
    const auto texts = Platform::LoadTextAssets(folder.Path(), ".txt", &error);
    ASSERT_TRUE(texts) << error;
    std::vector<std::string> names;
    for (const auto& text : *texts) names.push_back(text->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"level_001", "level_002", "level_010"}));
    EXPECT_EQ((*texts)[0]->Text(), "data=");
    EXPECT_EQ((*texts)[1]->Text(), "a\r\nb\r\n");
    EXPECT_EQ((*texts)[2]->Text(), "ten");
}

TEST(MapTextAsset, MissingFolderOrFileIsAnError) {
    TestSupport::TempFolder folder;
    std::string error;
    EXPECT_FALSE(Platform::LoadTextAssets(folder.Path() / "nowhere", ".txt", &error));
    EXPECT_NE(error.find("nowhere"), std::string::npos);
    error.clear();
    EXPECT_EQ(TextAsset::Load(folder.Path() / "absent.txt", &error), nullptr);
    EXPECT_NE(error.find("absent.txt"), std::string::npos);

    // The folder exists but has no matching file, which gives an empty list and not an error.
    const auto none = Platform::LoadTextAssets(folder.Path(), ".txt", &error);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}
