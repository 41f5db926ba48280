// Finding libcurl's entry points in the system's library.
#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <optional>

namespace Platform {

namespace {
// The name of libcurl's current interface, which the headers we build with describe.
constexpr const char* kLibraryName = "libcurl.so.4";

template <class Function>
void Find(void* library, const char* name, Function& slot, std::string& missing) {
    slot = reinterpret_cast<Function>(dlsym(library, name));
    if (!slot) missing += (missing.empty() ? "" : ", ") + std::string(name);
}

struct Loaded {
    std::optional<CurlLibrary> library;
    std::string error;
};

Loaded LoadOnce() {
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        return {std::nullopt, std::string("cannot load ") + kLibraryName + ": " + (reason ? reason : "not found")};
    }
    CurlLibrary curl{};
    std::string missing;
    Find(library, "curl_global_init", curl.globalInit, missing);
    Find(library, "curl_multi_init", curl.multiInit, missing);
    Find(library, "curl_multi_cleanup", curl.multiCleanup, missing);
    Find(library, "curl_multi_wakeup", curl.multiWakeup, missing);
    Find(library, "curl_multi_poll", curl.multiPoll, missing);
    Find(library, "curl_multi_perform", curl.multiPerform, missing);
    Find(library, "curl_multi_info_read", curl.multiInfoRead, missing);
    Find(library, "curl_multi_add_handle", curl.multiAddHandle, missing);
    Find(library, "curl_multi_remove_handle", curl.multiRemoveHandle, missing);
    Find(library, "curl_easy_init", curl.easyInit, missing);
    Find(library, "curl_easy_cleanup", curl.easyCleanup, missing);
    Find(library, "curl_easy_setopt", curl.easySetopt, missing);
    Find(library, "curl_easy_getinfo", curl.easyGetinfo, missing);
    Find(library, "curl_easy_strerror", curl.easyStrerror, missing);
    Find(library, "curl_mime_init", curl.mimeInit, missing);
    Find(library, "curl_mime_addpart", curl.mimeAddpart, missing);
    Find(library, "curl_mime_name", curl.mimeName, missing);
    Find(library, "curl_mime_data", curl.mimeData, missing);
    Find(library, "curl_mime_free", curl.mimeFree, missing);
    // The library stays loaded for the run: what it set up for itself would otherwise be stranded.
    if (!missing.empty()) return {std::nullopt, std::string(kLibraryName) + " lacks " + missing};
    if (curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return {std::nullopt, std::string(kLibraryName) + " failed to start"};
    return {curl, {}};
}
}  // namespace

const CurlLibrary* CurlLibrary::Load(std::string* error) {
    static const Loaded loaded = LoadOnce();
    if (!loaded.library && error) *error = loaded.error;
    return loaded.library ? &*loaded.library : nullptr;
}

}  // namespace Platform
