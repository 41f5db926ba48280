// Reads the operator's list and images; names are checked so that no request leaves the folder.
#include "server/MoreGamesFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "online/protocol/ScoreProtocol.h"

namespace BrickVolley::Server {

namespace {
// A regular file of the folder itself: a symbolic link is not followed (it could lead anywhere
// on the machine), and the size is checked on the file that was opened.
std::optional<std::string> ReadBounded(const std::filesystem::path& file, size_t maxBytes) {
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; fstat then turns it
    // away as not a regular file.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> content;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) <= maxBytes) {
        std::string bytes(static_cast<size_t>(info.st_size), '\0');
        size_t done = 0;
        // One read may return fewer bytes than asked for, so the loop goes on until the size from
        // fstat is filled. A file that shrank meanwhile ends it early, and resize cuts off the
        // zero bytes that were never filled; bytes added since fstat are not read, so maxBytes
        // holds.
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got <= 0) break;
            done += static_cast<size_t>(got);
        }
        bytes.resize(done);
        content = std::move(bytes);
    }
    ::close(fd);
    return content;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A missing key and a value of another type both give an empty string, so a badly typed entry
// cannot make get throw.
std::string StringOr(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

bool MoreGamesFolder::IsImageName(const std::string& name) {
    // With '/' outside the accepted characters and a leading dot refused, "../a.png" and ".a.png"
    // both fail while "a.b.png" passes. The endings are case-sensitive: "A.PNG" is refused.
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return EndsWith(name, ".png") || EndsWith(name, ".jpg") || EndsWith(name, ".jpeg");
}

std::optional<nlohmann::json> MoreGamesFolder::ListFor(const std::string& game, const std::string& baseUrl,
                                                       std::string& error) const {
    namespace P = ScoreProtocol;
    const auto text = ReadBounded(_folder / kListFile, kMaxListBytes);
    if (!text) {
        error = (_folder / kListFile).string() + ": cannot be read";
        return std::nullopt;
    }
    // With exceptions turned off, broken JSON gives a discarded value; it is no object, so it ends
    // in the same error as a wrong shape.
    const nlohmann::json list = nlohmann::json::parse(*text, nullptr, false);
    if (!list.is_object() || !list.contains(P::kKeyGames) || !list[P::kKeyGames].is_array()) {
        error = (_folder / kListFile).string() + ": not an object with a GAMES array";
        return std::nullopt;
    }
    nlohmann::json games = nlohmann::json::array();
    for (const nlohmann::json& entry : list[P::kKeyGames]) {
        if (!entry.is_object() || StringOr(entry, "GAME") == game) continue;
        std::string image = StringOr(entry, P::kKeyImage);
        // Any other text, such as a full address, goes out unchanged.
        if (IsImageName(image)) image = baseUrl + P::kImagesPath + image;
        nlohmann::json out{{P::kKeyImage, image}, {P::kKeyAndroid, StringOr(entry, P::kKeyAndroid)}};
        // IOS appears only when the entry has it, while ANDROID is always written, empty when
        // absent.
        if (entry.contains(P::kKeyIos)) out[P::kKeyIos] = StringOr(entry, P::kKeyIos);
        games.push_back(std::move(out));
    }
    return nlohmann::json{{P::kKeyData, {{P::kKeyGames, std::move(games)}}}};
}

std::optional<std::pair<std::string, std::string>> MoreGamesFolder::Image(const std::string& name) const {
    if (!IsImageName(name)) return std::nullopt;
    auto bytes = ReadBounded(_folder / name, kMaxImageBytes);
    if (!bytes) return std::nullopt;
    // A name that passed the check and is no .png ends in .jpg or .jpeg.
    return std::make_pair(std::move(*bytes), std::string(EndsWith(name, ".png") ? "image/png" : "image/jpeg"));
}

}  // namespace BrickVolley::Server
