// The game's sound set from assets/config/sounds.json: synthesised clips, the manager events
// through which they are played, and the anti-repeat assets in front of those events.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/audio/SoundRecipe.h"
#include "platform/core/Asset.h"

namespace Packs::SoundManager {

class SoundSet {
public:
    // Longest clip a recipe may make, and most tones: a typo must not fill the memory.
    static constexpr float kMaxClipSeconds = 60;
    static constexpr size_t kMaxTones = 4096;

    // One clip's recipe: {"tones": [...], "length": seconds (optional)}. Each tone has "duration"
    // and optionally "wave" (sine, square, triangle, saw, noise), "start", "note" ("A4", "C#5",
    // "Bb3") or "frequency" (Hz), "endNote" or "endFrequency", "volume", "attack", "release",
    // "decay", "pan", and either "repeat" copies or a "notes" sequence (null for a rest), spaced
    // "every" seconds. Nothing, with error set, on the first problem.
    static std::optional<Platform::SoundRecipe> ParseRecipe(const nlohmann::json& clip, std::string& error);
    // Semitones from A4 of a note name; nothing when it is not one.
    static std::optional<int> ParseNote(const std::string& name);

    // Adds every clip (as a Platform::AudioClip under its name), every manager event and every
    // anti-repeat asset of the file to the registry. Problems go to errors, prefixed with the
    // file's name; what could be made is added. False when the file itself cannot be used.
    static bool Load(const std::filesystem::path& file, Platform::AssetRegistry& registry,
                     std::vector<std::string>& errors);
};

}  // namespace Packs::SoundManager
