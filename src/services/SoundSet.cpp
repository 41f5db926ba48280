// Reading the sound set: recipes checked field by field, then synthesised once at start.
#include "services/SoundSet.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/audio/AudioClip.h"
#include "platform/io/Files.h"
#include "services/SoundManagerEvent.h"
#include "services/SoundPlayEffectAntiImmediately.h"

namespace Packs::SoundManager {

namespace {

using nlohmann::json;
using Platform::SoundRecipe;
using Platform::ToneSegment;
using Platform::Waveform;

// Turns a JSON sound file into registered assets: Load adds the clips, then the manager events,
// then the repeat guards that point at those events. A clip passes through ParseRecipe, ParseTone
// and the field readers, which signal failure by their result and leave the reason in an error
// string. Load puts the file name before that reason, collects it and goes on with the next entry,
// so one bad sound does not cost the others.
constexpr float kMaxFrequency = 20000;
constexpr int kMaxRepeat = 1024;

// ParseTone refuses any key outside this set, so a new tone field has to be listed here as well as
// read there. A misspelt key thus gives an error instead of a silent default.
const std::set<std::string> kToneKeys{"wave",  "start",  "duration", "note",  "frequency", "endNote", "endFrequency",
                                      "volume", "attack", "release",  "decay", "pan",       "repeat",  "notes",
                                      "every"};

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Twelve semitones double the pitch: 12 gives 880 Hz, and 3, which is C5, gives about 523.25 Hz.
float Frequency(int semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

// A number field within [low, high]; absent keeps fallback.
bool ReadNumber(const json& object, const char* key, float low, float high, float& out, std::string& error) {
    if (!object.contains(key)) return true;
    const json& value = object[key];
    if (!value.is_number()) {
        error = std::string("\"") + key + "\" is not a number";
        return false;
    }
    const double number = value.get<double>();
    // NaN compares false with both bounds, so the range test alone would let it through.
    if (!std::isfinite(number) || number < low || number > high) {
        error = std::string("\"") + key + "\" is " + value.dump() + ", outside " + Number(low) + ".." + Number(high);
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

std::optional<Waveform> ParseWave(const std::string& name) {
    if (name == "sine") return Waveform::Sine;
    if (name == "square") return Waveform::Square;
    if (name == "triangle") return Waveform::Triangle;
    if (name == "saw") return Waveform::Saw;
    if (name == "noise") return Waveform::Noise;
    return std::nullopt;
}

// A pitch from "note"/"frequency" (or the end pair); false with error set on a bad one.
bool ReadPitch(const json& tone, const char* noteKey, const char* hzKey, float& out, std::string& error) {
    if (tone.contains(noteKey) && tone.contains(hzKey)) {
        error = std::string("give either \"") + noteKey + "\" or \"" + hzKey + "\", not both";
        return false;
    }
    if (tone.contains(noteKey)) {
        const json& value = tone[noteKey];
        const std::optional<int> note = value.is_string() ? SoundSet::ParseNote(value.get<std::string>()) : std::nullopt;
        if (!note) {
            error = std::string("\"") + noteKey + "\" is " + value.dump() + ", not a note such as \"A4\" or \"C#5\"";
            return false;
        }
        out = Frequency(*note);
        return true;
    }
    // With neither key present this succeeds and leaves out as it was; ParseTone checks separately
    // that a tone has a pitch.
    return ReadNumber(tone, hzKey, 1, kMaxFrequency, out, error);
}

bool ParseTone(const json& tone, std::vector<ToneSegment>& tones, std::string& error) {
    if (!tone.is_object()) {
        error = "a tone is not an object";
        return false;
    }
    for (const auto& [key, value] : tone.items()) {
        if (!kToneKeys.contains(key)) {
            error = "unknown tone field \"" + key + "\"";
            return false;
        }
    }
    if (!tone.contains("duration")) {
        error = "a tone has no \"duration\"";
        return false;
    }
    ToneSegment base;
    if (tone.contains("wave")) {
        const std::optional<Waveform> wave = tone["wave"].is_string() ? ParseWave(tone["wave"].get<std::string>()) : std::nullopt;
        if (!wave) {
            error = "\"wave\" is " + tone["wave"].dump() + ", not sine, square, triangle, saw or noise";
            return false;
        }
        base.wave = *wave;
    }
    float every = 0;
    float repeat = 1;
    // The chain stops at the first bad field, so error describes that one. Absent fields keep the
    // defaults of ToneSegment, or the 0 and 1 set above for every and repeat.
    if (!ReadNumber(tone, "start", 0, SoundSet::kMaxClipSeconds, base.start, error) ||
        !ReadNumber(tone, "duration", 0.001f, SoundSet::kMaxClipSeconds, base.duration, error) ||
        !ReadNumber(tone, "volume", 0, 1, base.volume, error) || !ReadNumber(tone, "attack", 0, 10, base.attack, error) ||
        !ReadNumber(tone, "release", 0, 10, base.release, error) || !ReadNumber(tone, "decay", 0, 1000, base.decay, error) ||
        !ReadNumber(tone, "pan", -1, 1, base.pan, error) || !ReadNumber(tone, "every", 0, SoundSet::kMaxClipSeconds, every, error) ||
        !ReadNumber(tone, "repeat", 1, kMaxRepeat, repeat, error) ||
        !ReadPitch(tone, "note", "frequency", base.frequency, error) ||
        !ReadPitch(tone, "endNote", "endFrequency", base.endFrequency, error))
        return false;
    // The value was read as a float, so 2.5 passes the range check and is caught here. Whole
    // numbers up to kMaxRepeat are exact in a float, so the cast in the loop below loses nothing.
    if (repeat != std::floor(repeat)) {
        error = "\"repeat\" is not a whole number";
        return false;
    }
    if (tone.contains("notes")) {
        if (tone.contains("repeat") || tone.contains("note") || tone.contains("frequency")) {
            error = "\"notes\" is a sequence of its own: no \"repeat\", \"note\" or \"frequency\" beside it";
            return false;
        }
        const json& notes = tone["notes"];
        if (!notes.is_array() || notes.size() > static_cast<size_t>(kMaxRepeat)) {
            error = "\"notes\" is not a list of at most " + std::to_string(kMaxRepeat) + " notes";
            return false;
        }
        for (size_t i = 0; i < notes.size(); ++i) {
            // A rest adds no tone but still uses up its index: with start 0, every 0.25 and the
            // notes A4, null, C5, the two tones start at 0 and 0.5 s.
            if (notes[i].is_null()) continue;  // a rest
            const std::optional<int> note = notes[i].is_string() ? SoundSet::ParseNote(notes[i].get<std::string>()) : std::nullopt;
            if (!note) {
                error = "\"notes\" has " + notes[i].dump() + ", not a note such as \"A4\" or null for a rest";
                return false;
            }
            // Each step takes over all other fields of the tone, including an end pitch, which is
            // then the same for every note.
            ToneSegment step = base;
            step.start = base.start + static_cast<float>(i) * every;
            step.frequency = Frequency(*note);
            tones.push_back(step);
        }
        return true;
    }
    // Noise is the one wave accepted without a pitch. Sequences have already returned above, so
    // their missing "note" does not end up here.
    if (base.wave != Waveform::Noise && !tone.contains("note") && !tone.contains("frequency")) {
        error = "a tone has no \"note\" or \"frequency\"";
        return false;
    }
    // With start 1, every 0.5 and repeat 3, the copies start at 1, 1.5 and 2 s. Without "every"
    // they all start together.
    for (int i = 0; i < static_cast<int>(repeat); ++i) {
        ToneSegment copy = base;
        copy.start = base.start + static_cast<float>(i) * every;
        tones.push_back(copy);
    }
    return true;
}

std::string Prefix(const std::filesystem::path& file) { return file.filename().string() + ": "; }

// A list of named objects under key; each name once across the whole file.
const json* NamedList(const json& root, const char* key, std::vector<std::string>& errors, const std::string& prefix) {
    // A missing list is allowed and adds no error; a value of the wrong type also gives null, but
    // with a message.
    if (!root.contains(key)) return nullptr;
    if (!root[key].is_array()) {
        errors.push_back(prefix + "\"" + key + "\" is not a list");
        return nullptr;
    }
    return &root[key];
}

std::optional<std::string> NameOf(const json& entry, std::set<std::string>& seen, std::string& error) {
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || entry["name"].get<std::string>().empty()) {
        error = "an entry has no \"name\"";
        return std::nullopt;
    }
    std::string name = entry["name"].get<std::string>();
    // The name is taken before the rest of the entry is checked, so an entry that fails later
    // still blocks a second one of the same name.
    if (!seen.insert(name).second) {
        error = "the name \"" + name + "\" is used twice";
        return std::nullopt;
    }
    return name;
}

}  // namespace

// Gives the distance from A4 in semitones. The whole name must fit: a capital letter, an optional
// # or b, an optional minus and one octave digit. For C#5 the step is 0 + 1, and (5 - 4) * 12 + 1
// - 9 gives 4.
std::optional<int> SoundSet::ParseNote(const std::string& name) {
    static constexpr int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name.size() > 4) return std::nullopt;
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    // Octave numbers change at C, not at A, so the steps count from C: B4 comes out as 2, above
    // A4, while C4 comes out as -9, below it.
    int semitone = kSteps[letter - 'A'];
    size_t at = 1;
    // The step may leave 0..11 without wrapping: Cb4 has step -1 and ends at -10, one semitone
    // below C4.
    if (name[at] == '#') ++semitone, ++at;
    else if (name[at] == 'b') --semitone, ++at;
    if (at >= name.size()) return std::nullopt;
    const bool negative = name[at] == '-';
    if (negative) ++at;
    // The digit must be the last character, which refuses "A10". The length is compared first, so
    // "A-", where at has reached the end, fails before a digit is looked for.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') return std::nullopt;
    const int octave = (negative ? -1 : 1) * (name[at] - '0');
    return (octave - 4) * 12 + semitone - 9;
}

// Checks the clip's own fields, then lets ParseTone append to one recipe. A failure in any tone
// gives up the whole clip, so no partly filled recipe gets out.
std::optional<SoundRecipe> SoundSet::ParseRecipe(const json& clip, std::string& error) {
    if (!clip.is_object()) {
        error = "a clip is not an object";
        return std::nullopt;
    }
    for (const auto& [key, value] : clip.items()) {
        if (key != "name" && key != "tones" && key != "length") {
            error = "unknown clip field \"" + key + "\"";
            return std::nullopt;
        }
    }
    if (!clip.contains("tones") || !clip["tones"].is_array() || clip["tones"].empty()) {
        error = "a clip needs a list of \"tones\"";
        return std::nullopt;
    }
    SoundRecipe recipe;
    if (!ReadNumber(clip, "length", 0, kMaxClipSeconds, recipe.length, error)) return std::nullopt;
    for (const json& tone : clip["tones"]) {
        if (!ParseTone(tone, recipe.tones, error)) return std::nullopt;
        // One tone can expand into as many as kMaxRepeat segments, so the total is checked after
        // each; the list overshoots the limit by one tone's segments at most.
        if (recipe.tones.size() > kMaxTones) {
            error = "more than " + std::to_string(kMaxTones) + " tones";
            return std::nullopt;
        }
    }
    // ReadNumber bounded start and duration one by one, not their sum, and repeats move the start
    // further on, so the ends are checked here. A positive "length" was already held to the limit
    // when it was read.
    if (recipe.length <= 0) {
        for (const ToneSegment& tone : recipe.tones) {
            if (tone.start + tone.duration > kMaxClipSeconds) {
                error = "the tones run past " + Number(kMaxClipSeconds) + " seconds";
                return std::nullopt;
            }
        }
    }
    return recipe;
}

// False means the file could not be read or is not a JSON object. Bad entries are skipped and the
// result is still true, so a caller must look at errors as well.
bool SoundSet::Load(const std::filesystem::path& file, Platform::AssetRegistry& registry, std::vector<std::string>& errors) {
    const std::string prefix = Prefix(file);
    const std::optional<std::string> text = Platform::ReadFile(file);
    if (!text) {
        errors.push_back(prefix + "cannot be read");
        return false;
    }
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // object test below refuses.
    const json root = json::parse(*text, nullptr, false);
    if (!root.is_object()) {
        errors.push_back(prefix + "is not a JSON object");
        return false;
    }
    std::set<std::string> seen;
    std::string error;
    if (const json* clips = NamedList(root, "clips", errors, prefix)) {
        for (const json& entry : *clips) {
            const std::optional<std::string> name = NameOf(entry, seen, error);
            // ParseRecipe runs only for a named entry, so error still holds the reason from NameOf
            // when the name is missing, and a recipe always comes with a name.
            std::optional<SoundRecipe> recipe = name ? ParseRecipe(entry, error) : std::nullopt;
            if (!recipe) {
                errors.push_back(prefix + (name ? "clip \"" + *name + "\": " : "") + error);
                continue;
            }
            registry.AddObject(*name, Platform::AudioClip::Synthesize(*name, *recipe));
        }
    }
    if (const json* events = NamedList(root, "managerEvents", errors, prefix)) {
        for (const json& entry : *events) {
            const std::optional<std::string> name = NameOf(entry, seen, error);
            if (!name) {
                errors.push_back(prefix + error);
                continue;
            }
            registry.Add<SoundManagerEvent>(*name);
        }
    }
    if (const json* guards = NamedList(root, "antiRepeat", errors, prefix)) {
        for (const json& entry : *guards) {
            const std::optional<std::string> name = NameOf(entry, seen, error);
            if (!name) {
                errors.push_back(prefix + error);
                continue;
            }
            float deltaTime = 0;
            // ReadNumber accepts an absent key, so contains is tested first to make the field
            // required.
            if (!entry.contains("deltaTime") || !ReadNumber(entry, "deltaTime", 0, 10, deltaTime, error)) {
                errors.push_back(prefix + "\"" + *name + "\": " + (entry.contains("deltaTime") ? error : "no \"deltaTime\""));
                continue;
            }
            const json* target = entry.contains("managerEvent") ? &entry["managerEvent"] : nullptr;
            // The loop above has already registered the events, so the order of the lists in the
            // file does not matter.
            auto* event = target && target->is_string() ? registry.Find<SoundManagerEvent>(target->get<std::string>()) : nullptr;
            if (!event) {
                errors.push_back(prefix + "\"" + *name + "\": \"managerEvent\" names no manager event of this file");
                continue;
            }
            // Added only after all checks have passed, so a refused entry leaves no half-set guard
            // in the registry.
            auto& guard = registry.Add<SoundPlayEffectAntiImmediately>(*name);
            guard.deltaTime = deltaTime;
            guard.soundManagerEvent = event;
        }
    }
    return true;
}

}  // namespace Packs::SoundManager
