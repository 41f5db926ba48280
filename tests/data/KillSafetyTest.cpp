// A saving process killed with SIGKILL at random moments: the next start always loads the last
// save that completed (or the one that was completing), never defaults or a damaged file.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "data/BinaryDataStorage.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/io/BackgroundWriter.h"
#include "support/TestWorld.h"

extern char** environ;

using Packs::DataManager::BaseDataStorage::BinaryDataStorage;

namespace {

constexpr const char* kFolderVariable = "BV_KILL_TEST_FOLDER";
constexpr int kTrials = 250;
constexpr auto kTimeBound = std::chrono::seconds(120);

int32_t LoadCounter(const std::filesystem::path& folder, bool* savingOff = nullptr) {
    Platform::Application::SetPersistentDataPath(folder);
    BinaryDataStorage storage;
    storage.fileName = "brickvolley.dat";
    const int32_t counter = storage.GetData<int32_t>("counter", 0);
    if (savingOff) *savingOff = storage.SavingOff();
    return counter;
}

// The child: counts up from what it loads, saving after every step (by turns at once and through
// the background writer) and telling the parent on standard output once each save is complete.
// Run only by the test below, which starts this binary again with the folder in the environment.
TEST(KillSafety, DISABLED_ChildSavesUntilKilled) {
    const char* folder = std::getenv(kFolderVariable);
    ASSERT_NE(folder, nullptr);
    Platform::Log::SetEnabled(false);
    Platform::Application::SetPersistentDataPath(folder);
    BinaryDataStorage storage;
    storage.fileName = "brickvolley.dat";
    for (int32_t counter = storage.GetData<int32_t>("counter", 0) + 1;; ++counter) {
        storage.SetData("counter", counter);
        // Files of changing sizes, so that a kill finds writes of every length under way.
        storage.SetData("padding", std::string(static_cast<size_t>(counter * 7919 % 30000), 'x'));
        if (counter % 2 == 0) {
            storage.SaveData(true);
        } else {
            storage.SaveDataSoon(true);
            Platform::BackgroundWriter::Flush();
        }
        const std::string line = std::to_string(counter) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) return;
    }
}

struct Child {
    pid_t pid = -1;
    int output = -1;  // read end of the child's standard output
};

Child StartChild(const std::filesystem::path& folder) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=KillSafety.DISABLED_ChildSavesUntilKilled";
    std::string disabled = "--gtest_also_run_disabled_tests";
    std::string brief = "--gtest_brief=1";
    char* argv[] = {const_cast<char*>(self.c_str()), filter.data(), disabled.data(), brief.data(), nullptr};
    ::setenv(kFolderVariable, folder.c_str(), 1);
    Child child;
    if (posix_spawn(&child.pid, self.c_str(), &actions, nullptr, argv, environ) != 0) child.pid = -1;
    ::unsetenv(kFolderVariable);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    child.output = pipeEnds[0];
    return child;
}

// Reads the child's output into all until it holds a whole line or the child's end.
void ReadFirstLine(int output, std::string& all) {
    char buffer[256];
    while (all.find('\n') == std::string::npos) {
        const ssize_t n = ::read(output, buffer, sizeof buffer);
        if (n <= 0) return;
        all.append(buffer, static_cast<size_t>(n));
    }
}

// The last whole number the child printed (what all holds, then the rest), or nothing.
std::optional<int32_t> LastReported(int output, std::string all) {
    char buffer[4096];
    for (ssize_t n; (n = ::read(output, buffer, sizeof buffer)) > 0;) all.append(buffer, static_cast<size_t>(n));
    std::optional<int32_t> last;
    size_t start = 0;
    for (size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = all.substr(start, end - start);
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) last = std::stoi(line);
    }
    return last;
}

TEST(KillSafety, EveryStartAfterAKillLoadsTheLastCompletedSave) {
    TestSupport::TempFolder folder;
    std::mt19937 random(TestSupport::TestWorld::kSeed);
    // One kill in five comes any time from the start (during the load, too); the others while
    // the child is saving.
    std::uniform_int_distribution<int> startDelay(0, 150'000);
    std::uniform_int_distribution<int> savingDelay(0, 15'000);
    const auto started = std::chrono::steady_clock::now();
    int32_t known = 0;  // the counter the last start loaded
    int trials = 0;
    int progressed = 0;
    for (; trials < kTrials && std::chrono::steady_clock::now() - started < kTimeBound; ++trials) {
        const Child child = StartChild(folder.Path());
        ASSERT_GT(child.pid, 0);
        std::string output;
        if (random() % 5 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(startDelay(random)));
        } else {
            ReadFirstLine(child.output, output);
            std::this_thread::sleep_for(std::chrono::microseconds(savingDelay(random)));
        }
        ::kill(child.pid, SIGKILL);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        const std::optional<int32_t> reported = LastReported(child.output, output);
        ::close(child.output);

        bool savingOff = true;
        const int32_t loaded = LoadCounter(folder.Path(), &savingOff);
        const int32_t completed = reported.value_or(known);
        // The save under way when the kill came may have completed without being reported.
        EXPECT_TRUE(loaded == completed || loaded == completed + 1)
            << "trial " << trials << ": loaded " << loaded << ", last completed save " << completed;
        EXPECT_FALSE(savingOff);
        progressed += loaded > known;
        known = loaded;
    }
    EXPECT_GE(trials, 50) << "too few trials in the time bound";
    EXPECT_GT(progressed, trials / 2) << "most kills should land while the child is saving";
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
}

}  // namespace
