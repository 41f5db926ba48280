// Opens web links in the system browser through SDL's URL opener; nothing but http and https.
#pragma once

#include <functional>
#include <string>

namespace Platform {

class LinkOpener {
public:
    // True for an http or https link with a host and no spaces or control characters.
    static bool IsWebLink(const std::string& link);
    // Refuses anything else with an error line; true when the browser was asked to open it.
    static bool Open(const std::string& link);
    // Replaces what opens a checked link (tests); empty restores SDL_OpenURL. Returns 0 on success.
    using Opener = std::function<int(const std::string& link)>;
    static void SetOpener(Opener opener);
};

}  // namespace Platform
