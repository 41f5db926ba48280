// The more-games list and its banner images, served from a folder the operator fills.
//
// The folder holds "games.json": {"GAMES": [{"GAME": "other-game", "IMAGE": "banner.png",
// "ANDROID": "...", "IOS": "..."}]} and the images beside it. An IMAGE that is a bare file name
// is served by this server under /images/; a game's own entry is left out of its list.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace BrickVolley::Server {

class MoreGamesFolder {
public:
    static constexpr const char* kListFile = "games.json";
    static constexpr size_t kMaxListBytes = 1 << 20;
    static constexpr size_t kMaxImageBytes = 8 << 20;

    explicit MoreGamesFolder(std::filesystem::path folder) : _folder(std::move(folder)) {}

    // The answer for one game, image addresses made absolute with baseUrl ("http://host:port");
    // nothing, with the reason, when the list file is missing or malformed.
    std::optional<nlohmann::json> ListFor(const std::string& game, const std::string& baseUrl, std::string& error) const;
    // An image's bytes and content type; nothing for a name that is not a plain image file here.
    std::optional<std::pair<std::string, std::string>> Image(const std::string& name) const;

    static bool IsImageName(const std::string& name);

private:
    std::filesystem::path _folder;
};

}  // namespace BrickVolley::Server
