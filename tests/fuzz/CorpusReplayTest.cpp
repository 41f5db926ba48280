// Every fuzz target over its corpus, the shipped files it starts from and every crash input kept:
// what once crashed stays mended, without a fuzzer build.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "FuzzTargets.h"
#include "platform/io/Files.h"

namespace {

const std::filesystem::path kSource = BV_SOURCE_DIR;

// fuzz/seeds.txt: the shipped folders of each target.
std::vector<std::filesystem::path> SeedFolders(const std::string& target) {
    std::vector<std::filesystem::path> folders = {kSource / "fuzz" / "corpus" / target, kSource / "fuzz" / "crashes" / target};
    std::ifstream seeds(kSource / "fuzz" / "seeds.txt");
    for (std::string line; std::getline(seeds, line);) {
        std::istringstream words(line);
        std::string name;
        if (!(words >> name) || name != target) continue;
        for (std::string folder; words >> folder;) folders.push_back(kSource / folder);
    }
    return folders;
}

TEST(CorpusReplay, EveryTargetTakesEveryInputOfItsCorpora) {
    for (const BrickVolley::Fuzz::NamedTarget& target : BrickVolley::Fuzz::AllTargets()) {
        int inputs = 0;
        for (const std::filesystem::path& folder : SeedFolders(target.name)) {
            std::error_code missing;
            for (const auto& entry : std::filesystem::directory_iterator(folder, missing)) {
                const std::optional<std::string> bytes = Platform::ReadFile(entry.path());
                if (!bytes) continue;
                SCOPED_TRACE(std::string(target.name) + " " + entry.path().string());
                EXPECT_EQ(target.run(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), 0);
                ++inputs;
            }
        }
        EXPECT_GE(inputs, 3) << target.name << " has hardly any corpus";
    }
}

// The faults found by fuzzing and hostile files, at full size.
TEST(CorpusReplay, TheReproducersOfTheDataFaultsRunThrough) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string inputs[] = {"{\"_dict\": {\"k\": " + deep + "}}", "{\"k\": " + deep + "}"};
    for (const std::string& input : inputs) {
        for (const auto& target : BrickVolley::Fuzz::AllTargets())
            EXPECT_EQ(target.run(reinterpret_cast<const uint8_t*>(input.data()), input.size()), 0) << target.name;
    }
}

}  // namespace
