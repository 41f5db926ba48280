// Link checks and the hand-over to SDL.
#include "platform/device/LinkOpener.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"

namespace Platform {

namespace {
// Checks a link, then hands it to g_opener when one is set and to SDL otherwise. Both return 0 for
// success, so Open judges them by the same test.
LinkOpener::Opener g_opener;

int OpenWithSdl(const std::string& link) { return SDL_OpenURL(link.c_str()); }

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char wanted, char seen) { return std::tolower(static_cast<unsigned char>(seen)) == wanted; });
}
}  // namespace

bool LinkOpener::IsWebLink(const std::string& link) {
    size_t rest = 0;
    if (StartsWithNoCase(link, "https://")) rest = 8;
    else if (StartsWithNoCase(link, "http://")) rest = 7;
    else return false;
    const bool clean = std::none_of(link.begin(), link.end(), [](char c) {
        // As a signed char, a UTF-8 byte could be negative and fall below the space.
        const auto u = static_cast<unsigned char>(c);
        return u <= ' ' || u == 0x7F;
    });
    // A host must follow the scheme.
    return clean && rest < link.size() && link[rest] != '/' && link[rest] != '?' && link[rest] != '#';
}

bool LinkOpener::Open(const std::string& link) {
    if (!IsWebLink(link)) {
        Log::Error("Link refused, only http and https links open: " + link);
        return false;
    }
    const int result = g_opener ? g_opener(link) : OpenWithSdl(link);
    if (result != 0) {
        // SDL's error text is added only when SDL did the opening; a replacement does not set it.
        Log::Error("Link could not be opened: " + link + (g_opener ? std::string() : std::string(" (") + SDL_GetError() + ")"));
        return false;
    }
    return true;
}

void LinkOpener::SetOpener(Opener opener) { g_opener = std::move(opener); }

}  // namespace Platform
