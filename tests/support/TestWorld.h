// A headless engine for tests: fixed frame time, fixed seed, its own temporary data folder.
#pragma once

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace TestSupport {

// A fresh temporary folder, removed when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

class TestWorld {
public:
    static constexpr uint64_t kSeed = 12345;

    TestWorld();
    ~TestWorld();

    Platform::Engine& Engine() { return _engine; }
    Platform::Scene& Scene() { return _engine.ActiveScene(); }
    const std::filesystem::path& DataFolder() const { return _data.Path(); }
    Platform::SceneObject& Create(const std::string& name, Platform::SceneObject* parent = nullptr) {
        return Platform::SceneObject::Create(name, parent);
    }

    // Runs frames of the fixed frame time (1/60 s).
    void Step(int frames = 1);
    // Runs frames until the scaled game time advanced by at least seconds.
    void StepSeconds(float seconds);

private:
    TempFolder _data;
    Platform::Engine _engine;
};

// Runs the built brickvolley with the arguments (shell words); its exit status, and what it
// printed (standard output, then standard error) into output when given.
int RunBrickVolley(const std::string& arguments, std::string* output = nullptr);
// The same for any program, such as a copy of the game elsewhere.
int RunProgram(const std::filesystem::path& program, const std::string& arguments, std::string* output = nullptr);

// The path of a file under tests/testdata (real files made by other programs).
std::filesystem::path TestDataPath(const std::string& relative);

}  // namespace TestSupport
