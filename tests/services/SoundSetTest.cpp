// The sound set: the shipped clips and assets, note names, and what a bad recipe is told.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/core/Asset.h"
#include "scenes/GameAssets.h"
#include "services/SoundManagerEvent.h"
#include "services/SoundPlayEffectAntiImmediately.h"
#include "services/SoundSet.h"
#include "support/TestWorld.h"

using namespace Platform;
using namespace Packs::SoundManager;
using nlohmann::json;

namespace {

// Points at the game's own sound list, not at a test copy, so an edit to that file can fail the
// tests that load it.
std::filesystem::path ShippedSounds() { return BrickVolley::GameAssets::DefaultFolder() / "config" / "sounds.json"; }

TEST(SoundSet, TheShippedSetLoadsWithoutErrorsAndWiresItsAssets) {
    AssetRegistry registry;
    std::vector<std::string> errors;
    ASSERT_TRUE(SoundSet::Load(ShippedSounds(), registry, errors));
    // The streamed part is evaluated only when the check fails, which is just when the list has a
    // front element.
    EXPECT_TRUE(errors.empty()) << errors.front();
    auto* event = registry.Get<SoundManagerEvent>("SoundManagerEvent");
    auto* guard = registry.Get<SoundPlayEffectAntiImmediately>("SoundPlayEffectAntiImmediately");
    ASSERT_NE(event, nullptr);
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->soundManagerEvent, event);
    // A window of 0 would let every trigger through, so the shipped one has to be above it. The
    // upper bound keeps it short enough for quick repeats to be heard.
    EXPECT_GT(guard->deltaTime, 0.0f);
    EXPECT_LE(guard->deltaTime, 0.1f);
}

TEST(SoundSet, TheShippedEffectsAreShortAudibleAndUnclipped) {
    AssetRegistry registry;
    std::vector<std::string> errors;
    SoundSet::Load(ShippedSounds(), registry, errors);
    struct Case {
        const char* name;
        float maxSeconds;
    };
    // Effects are checked by this list, not by what the file holds. A new effect in sounds.json
    // needs a row here with its longest allowed length.
    const Case cases[] = {{"Click", 0.1f}, {"BallHit", 0.1f}, {"BlockBreak", 0.25f}, {"Item", 0.25f},
                          {"Reward", 0.6f}, {"Win", 1.2f},   {"Lose", 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AudioClip* clip = registry.Get<AudioClip>(c.name);
        // Guards the dereferences below. It leaves the whole test, so the rows after a missing
        // clip are not checked in that run.
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->Length(), 0.01f);
        EXPECT_LE(clip->Length(), c.maxSeconds);
        EXPECT_GT(clip->Energy(0, clip->Length()), 1e-4f);  // heard, not silent
        EXPECT_LT(clip->Peak(), 0.9f);                      // headroom when effects overlap
        // Each ends faded out, so stopping or overlapping it does not click.
        EXPECT_LT(clip->Energy(clip->Length() - 0.003f, clip->Length()), 1e-4f);
    }
}

TEST(SoundSet, TheMusicLoopsSeamlessly) {
    AssetRegistry registry;
    std::vector<std::string> errors;
    SoundSet::Load(ShippedSounds(), registry, errors);
    const AudioClip* music = registry.Get<AudioClip>("Music");
    ASSERT_NE(music, nullptr);
    // The seam check below uses the fixed range 7.97 to 8, so music of another length needs those
    // numbers changed as well.
    EXPECT_NEAR(music->Length(), 8.0f, 1e-3f);
    EXPECT_GT(music->Energy(0, 8), 1e-3f);
    // Quiet at the seam: the loop's end joins its beginning without a jump.
    EXPECT_LT(music->Energy(7.97f, 8), 1e-5f);
    const std::vector<int16_t>& samples = music->Samples();
    // When the loop wraps, the last sample is followed by the first. With both ends below 400, the
    // step between them stays under 800 of the 32767 a 16-bit sample can reach.
    for (size_t i = 0; i < 4; ++i) EXPECT_LT(std::abs(samples[i]), 400);
    EXPECT_LT(std::abs(samples[samples.size() - 1]), 400);
    EXPECT_LT(music->Peak(), 0.9f);
}

// The numbers are semitones from A4. The octave number changes at C and not at A, so C5 is only 3
// above A4 while C4 is 9 below. C-1 lies five octaves under C4: -9 - 60 = -69.
TEST(SoundSet, NoteNames) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"A4", 0},  {"C5", 3},   {"C4", -9}, {"A3", -12}, {"C#5", 4}, {"Bb3", -11}, {"E6", 19},
        {"C-1", -69}, {"H4", std::nullopt}, {"A", std::nullopt}, {"A#", std::nullopt}, {"a4", std::nullopt},
        {"A44", std::nullopt}, {"", std::nullopt}};
    // The refused names cover an unknown letter, a missing octave with and without a sharp, a
    // lower-case letter, a two-digit octave and an empty name.
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SoundSet::ParseNote(name), expected);
    }
}

TEST(SoundSet, SequencesAndRepeatsSpreadTonesInTime) {
    std::string error;
    const auto recipe = SoundSet::ParseRecipe(
        json::parse(R"({"tones": [
            {"duration": 0.1, "notes": ["A4", null, "A5"], "every": 0.25, "start": 1},
            {"wave": "noise", "duration": 0.02, "repeat": 3, "every": 0.5}]})"),
        error);
    ASSERT_TRUE(recipe) << error;
    // Two tones come from the three-entry sequence, as null makes none, and three from the
    // repeats. The order is that of the recipe, which the indexes below rely on.
    ASSERT_EQ(recipe->tones.size(), 5u);
    EXPECT_FLOAT_EQ(recipe->tones[0].start, 1.0f);
    EXPECT_FLOAT_EQ(recipe->tones[0].frequency, 440.0f);
    EXPECT_FLOAT_EQ(recipe->tones[1].start, 1.5f);  // the rest leaves a gap
    // A5 is 12 semitones above A4, which doubles 440 to 880.
    EXPECT_FLOAT_EQ(recipe->tones[1].frequency, 880.0f);
    EXPECT_EQ(recipe->tones[2].wave, Waveform::Noise);
    // The noise gives no start and so begins at 0. Its repeats at 0, 0.5 and 1.0 are tones 2, 3
    // and 4.
    EXPECT_FLOAT_EQ(recipe->tones[4].start, 1.0f);
}

// Messages are compared in full, so rewording one in ParseRecipe means changing its row here.
// Unknown fields are refused and not ignored, which is how a misspelling such as "volum" gets
// reported.
TEST(SoundSet, BadRecipesAreRefusedWithTheReason) {
    const std::pair<const char*, const char*> cases[] = {
        {R"([])", "a clip is not an object"},
        {R"({"tones": []})", "a clip needs a list of \"tones\""},
        {R"({"tones": [{"duration": 0.1, "note": "A4"}], "loop": true})", "unknown clip field \"loop\""},
        {R"({"tones": [{"note": "A4"}]})", "a tone has no \"duration\""},
        {R"({"tones": [{"duration": -1, "note": "A4"}]})", "\"duration\" is -1, outside 0.001..60"},
        {R"({"tones": [{"duration": 0.1, "note": "A4", "volume": 3}]})", "\"volume\" is 3, outside 0..1"},
        {R"({"tones": [{"duration": "long", "note": "A4"}]})", "\"duration\" is not a number"},
        {R"({"tones": [{"duration": 0.1, "note": "Q9"}]})", "\"note\" is \"Q9\", not a note such as \"A4\" or \"C#5\""},
        {R"({"tones": [{"duration": 0.1, "note": "A4", "frequency": 440}]})", "give either \"note\" or \"frequency\", not both"},
        {R"({"tones": [{"duration": 0.1}]})", "a tone has no \"note\" or \"frequency\""},
        {R"({"tones": [{"duration": 0.1, "wave": "organ", "note": "A4"}]})",
         "\"wave\" is \"organ\", not sine, square, triangle, saw or noise"},
        {R"({"tones": [{"duration": 0.1, "note": "A4", "volum": 0.2}]})", "unknown tone field \"volum\""},
        {R"({"tones": [{"duration": 0.1, "note": "A4", "repeat": 2.5}]})", "\"repeat\" is not a whole number"},
        {R"({"tones": [{"duration": 0.1, "note": "A4", "repeat": 5000}]})", "\"repeat\" is 5000, outside 1..1024"},
        {R"({"tones": [{"duration": 0.1, "notes": ["A4", 7]}]})", "\"notes\" has 7, not a note such as \"A4\" or null for a rest"},
        {R"({"tones": [{"duration": 30, "start": 40, "note": "A4"}]})", "the tones run past 60 seconds"},
    };
    // The last row needs the sum: a tone starting at 40 and lasting 30 ends at 70, although its
    // duration alone is within range.
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        // json::parse throws on malformed text, so every row has to be valid JSON that is wrong
        // only in content.
        EXPECT_FALSE(SoundSet::ParseRecipe(json::parse(text), error));
        EXPECT_EQ(error, message);
    }
}

TEST(SoundSet, AFileWithFaultsKeepsWhatCanBeMadeAndListsTheRest) {
    TestSupport::TempFolder folder;
    const auto file = folder.Path() / "sounds.json";
    // The stream is a temporary and closes at the end of this statement, so the whole text is on
    // disk before Load reads it.
    std::ofstream(file) << R"({
        "clips": [{"name": "Good", "tones": [{"duration": 0.1, "note": "A4"}]},
                  {"name": "Bad", "tones": [{"duration": 0.1}]},
                  {"tones": [{"duration": 0.1, "note": "A4"}]},
                  {"name": "Good", "tones": [{"duration": 0.1, "note": "A4"}]}],
        "managerEvents": [{"name": "Events"}],
        "antiRepeat": [{"name": "Guard", "deltaTime": 0.05, "managerEvent": "Nowhere"},
                       {"name": "NoWindow", "managerEvent": "Events"}]})";
    AssetRegistry registry;
    std::vector<std::string> errors;
    // True although five entries are refused: the result tells that the file could be used, not
    // that it had no faults. A caller has to look at errors as well.
    EXPECT_TRUE(SoundSet::Load(file, registry, errors));
    EXPECT_NE(registry.Find<AudioClip>("Good"), nullptr);
    EXPECT_NE(registry.Find<SoundManagerEvent>("Events"), nullptr);
    // Only the first "Good" and "Events" are registered. Neither guard is kept, one for an unknown
    // event and the other for having no window.
    EXPECT_EQ(registry.Count(), 2u);
    // The order is part of the check: faults in clips come before those in antiRepeat. Messages
    // name the file without its folder, so the temporary path does not matter.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "sounds.json: clip \"Bad\": a tone has no \"note\" or \"frequency\"",
                          "sounds.json: an entry has no \"name\"",
                          "sounds.json: the name \"Good\" is used twice",
                          "sounds.json: \"Guard\": \"managerEvent\" names no manager event of this file",
                          "sounds.json: \"NoWindow\": no \"deltaTime\"",
                      }));
}

TEST(SoundSet, AnUnusableFileIsReported) {
    TestSupport::TempFolder folder;
    std::ofstream(folder.Path() / "broken.json") << "{ not json";
    AssetRegistry registry;
    std::vector<std::string> errors;
    EXPECT_FALSE(SoundSet::Load(folder.Path() / "broken.json", registry, errors));
    EXPECT_FALSE(SoundSet::Load(folder.Path() / "missing.json", registry, errors));
    // Both loads add to one list, so the second keeps the message of the first.
    EXPECT_EQ(errors, (std::vector<std::string>{"broken.json: is not a JSON object", "missing.json: cannot be read"}));
}

}  // namespace
