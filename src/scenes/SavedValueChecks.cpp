// Level results and level indexes against the maps they refer to.
#include "scenes/SavedValueChecks.h"

#include <algorithm>
#include <memory>

#include "platform/core/Log.h"
#include "progression/MapResultSavedObject.h"
#include "scenes/GameAssets.h"

namespace BrickVolley {

using Tolvaris::GameComponents::MapResultSavedObject::AllLevelResultData;
using Tolvaris::GameComponents::MapResultSavedObject::LevelResult;

namespace {
// Replaces saved progress that the current maps cannot support. CheckSavedValues first filters the
// level results, then goes through the modes and compares each one's level index with its number
// of maps. The order matters, since the fallback for the shared index is computed from the results
// that remain. Valid values are not written again.
constexpr int kMostStars = 3;

void CheckLevelResults(GameAssets& assets) {
    auto* results = assets.Game().levelResults;
    const std::shared_ptr<AllLevelResultData> all = results ? results->Value() : nullptr;
    if (!all) return;
    const int levels = assets.Maps().MapCount();
    const auto outside = [levels](const LevelResult& r) {
        return r.levelIndex < 0 || r.levelIndex >= levels || r.star < 0 || r.star > kMostStars || r.score < 0;
    };
    // The good entries go into a new record in their old order; the saved value changes only
    // through the SetValue at the end.
    auto kept = std::make_shared<AllLevelResultData>();
    std::copy_if(all->data.begin(), all->data.end(), std::back_inserter(kept->data), [&](const LevelResult& r) { return !outside(r); });
    const size_t dropped = all->data.size() - kept->data.size();
    if (dropped == 0) return;
    Platform::Log::Error(std::to_string(dropped) + " saved level result(s) outside the game's limits (levels 1 to " +
                         std::to_string(levels) + ", 0 to 3 stars, a score of 0 or more) are set aside; the others are kept");
    results->SetValue(kept);
}

// The index past the last level is one the game stores itself (the next level after the last).
void CheckLevelIndex(Packs::DataManager::SavedDataIntObject& index, int levels, int fallback) {
    const int value = index.Value();
    const bool endless = levels <= 0;
    // With 100 levels, 0 to 100 pass while -1 and 101 are set back; without a level count, 0 and
    // above pass.
    if (value >= 0 && (endless || value <= levels)) return;
    Platform::Log::Error("The saved level index " + std::to_string(value) + " of " + index.Name() + " is outside " +
                         (endless ? std::string("0 or more") : "0.." + std::to_string(levels)) + "; level " +
                         std::to_string(fallback + 1) + " is chosen instead");
    index.SetValue(fallback);
}
}  // namespace

void CheckSavedValues(GameAssets& assets) {
    CheckLevelResults(assets);
    auto* results = assets.Game().levelResults;
    for (const auto& mode : assets.Modes().All()) {
        Packs::DataManager::SavedDataIntObject* index = assets.Game().levelIndex;
        // A mode that names its own value is checked on that one; if the registry lacks it, the
        // mode is skipped.
        if (!mode.levelIndexValue.empty()) index = assets.Registry().Find<Packs::DataManager::SavedDataIntObject>(mode.levelIndexValue);
        if (!index) continue;
        const auto* maps = assets.MapsFor(mode.mode);
        const int levels = maps ? maps->MapCount() : 0;
        // The shared index falls back to the next level to play; a mode's own to its first board.
        const bool shared = index == assets.Game().levelIndex;
        const int next = shared && results ? results->BiggestLevelIndexPassed() + 1 : 0;
        // With 100 levels and 41 the biggest index passed, the fallback is 42; after index 99 it
        // is held at 99, a level that exists. Without levels the range shrinks to 0..0.
        CheckLevelIndex(*index, levels, std::clamp(next, 0, std::max(0, levels - 1)));
    }
}

}  // namespace BrickVolley
