// Test world and temporary folders.
#include "support/TestWorld.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <random>
#include <system_error>

#include "platform/core/Application.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace TestSupport {

TempFolder::TempFolder() {
    std::random_device device;
    const auto base = std::filesystem::temp_directory_path();
    do {
        _path = base / ("brickvolley-test-" + std::to_string(device()));
    } while (std::filesystem::exists(_path));
    std::filesystem::create_directories(_path);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

TestWorld::TestWorld() {
    Platform::Time::SetFixedFrameTime(Platform::Time::kDefaultFixedFrameTime);
    Platform::Time::Reset();
    Platform::Time::SetTimeScale(1);
    Platform::Random::Seed(kSeed);
    Platform::Application::SetHeadless(true);
    Platform::Application::SetPersistentDataPath(_data.Path());
}

TestWorld::~TestWorld() { Platform::Time::SetTimeScale(1); }

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) _engine.RunFrame(Platform::Time::kDefaultFixedFrameTime);
}

void TestWorld::StepSeconds(float seconds) {
    const double until = Platform::Time::GameTime() + seconds - 1e-6;
    // Bounded so that a frozen clock cannot hang a test.
    for (int guard = 0; guard < 1000000 && Platform::Time::GameTime() < until; ++guard) Step();
}

int RunBrickVolley(const std::string& arguments, std::string* output) {
    return RunProgram(BV_BINARY, arguments, output);
}

int RunProgram(const std::filesystem::path& program, const std::string& arguments, std::string* output) {
    const std::string command = program.string() + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::array<char, 4096> buffer{};
    std::string text;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) text.append(buffer.data(), n);
    const int status = pclose(pipe);
    if (output) *output = std::move(text);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::filesystem::path TestDataPath(const std::string& relative) {
    return std::filesystem::path(BV_TESTDATA_DIR) / relative;
}

}  // namespace TestSupport
