// The current ball theme and the bought ones, kept in the data storage.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/IDataStorage.h"
#include "data/InterfaceObject.h"
#include "platform/core/Asset.h"
#include "platform/core/Event.h"
#include "progression/BallTheme.h"

namespace Tolvaris::GameComponents::BallThemeManager {

class IBallThemeManager {
public:
    virtual ~IBallThemeManager() = default;
    virtual const std::vector<BallTheme*>& GetListBallThemes() const = 0;
    virtual BallTheme* CurrentBallTheme() = 0;
    virtual void SetCurrentBallTheme(BallTheme& theme) = 0;
    [[nodiscard]] virtual Platform::ScopedConnection SubscribeOnCurrentBallThemeChanged(std::function<void(BallTheme&)> callback) = 0;
};

class BallThemeManager : public Platform::Asset, public IBallThemeManager {
public:
    static constexpr const char* kCurrentBallThemeKey = "CurrentBallTheme";

    const std::vector<BallTheme*>& GetListBallThemes() const override { return themes; }
    // The stored id, or the default theme's when none is stored.
    std::string CurrentBallThemeId();
    void SetCurrentBallThemeId(const std::string& id) { setCurrentTheme(id); }
    // The first theme with the id; the default theme when none has it.
    BallTheme* GetBallTheme(const std::string& id) const;
    // A stored id that names no theme falls back to the default theme.
    BallTheme* CurrentBallTheme() override { return GetBallTheme(CurrentBallThemeId()); }
    // Stores the theme as current and bought, then announces it.
    void SetCurrentBallTheme(BallTheme& theme) override;
    // Making a theme current is what records it as bought.
    void setCurrentTheme(const std::string& themeID);
    bool alreadyBuyThisTheme(const BallTheme& theme);
    // A development command: a theme of the list drawn at random becomes current.
    void TestSelectRandomTheme();

    [[nodiscard]] Platform::ScopedConnection SubscribeOnCurrentBallThemeChanged(std::function<void(BallTheme&)> callback) override {
        return Platform::Connect(OnCurrentBallThemeChanged, std::move(callback));
    }

    std::vector<BallTheme*> themes;     // in shop order
    BallTheme* defaultTheme = nullptr;  // what a new player has
    Packs::InterfaceObject::InterfaceObject<Packs::DataManager::IDataStorage> dataStore;
    Platform::Event<BallTheme&> OnCurrentBallThemeChanged;
};

}  // namespace Tolvaris::GameComponents::BallThemeManager
