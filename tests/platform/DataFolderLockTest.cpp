// One holder per data folder: a second lock is refused while the first lives, and the folder is
// free again once it goes; a second start's request to show the window reaches the holder once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/io/DataFolderLock.h"
#include "support/TestWorld.h"

using Platform::DataFolderLock;

TEST(DataFolderLock, OneHolderAtATimeAndShowRequestsReachIt) {
    TestSupport::TempFolder folder;
    DataFolderLock::Result first = DataFolderLock::Acquire(folder.Path());
    ASSERT_EQ(first.status, DataFolderLock::Status::Held) << first.error;
    EXPECT_EQ(DataFolderLock::Acquire(folder.Path()).status, DataFolderLock::Status::Taken);
    EXPECT_FALSE(first.lock->TakeShowRequest());
    EXPECT_TRUE(DataFolderLock::AskHolderToShow(folder.Path()));
    EXPECT_TRUE(first.lock->TakeShowRequest());
    EXPECT_FALSE(first.lock->TakeShowRequest()) << "one request, one answer";
    first.lock.reset();
    EXPECT_EQ(DataFolderLock::Acquire(folder.Path()).status, DataFolderLock::Status::Held);
}

TEST(DataFolderLock, ALockFileThatIsNotARegularFileIsRefusedWithoutWaiting) {
    TestSupport::TempFolder folder;
    ASSERT_EQ(::mkfifo((folder.Path() / DataFolderLock::kFileName).c_str(), 0600), 0);
    const DataFolderLock::Result result = DataFolderLock::Acquire(folder.Path());
    EXPECT_EQ(result.status, DataFolderLock::Status::Failed);
    EXPECT_NE(result.error.find("not a regular file"), std::string::npos) << result.error;
}
