// Finding libcurl's entry points in the system's library.
#include "platform/net/CurlLibrary.h"

#include "platform/core/SharedLibrary.h"

namespace Platform {

namespace {
LoadedLibrary<CurlLibrary> LoadOnce() {
    // The name of libcurl's current interface, which the headers we build with describe.
    auto loaded = LoadedLibrary<CurlLibrary>::Load("libcurl.so.4", [](SharedLibrary& library, CurlLibrary& curl) {
        library.Find("curl_global_init", curl.globalInit);
        library.Find("curl_multi_init", curl.multiInit);
        library.Find("curl_multi_cleanup", curl.multiCleanup);
        library.Find("curl_multi_wakeup", curl.multiWakeup);
        library.Find("curl_multi_poll", curl.multiPoll);
        library.Find("curl_multi_perform", curl.multiPerform);
        library.Find("curl_multi_info_read", curl.multiInfoRead);
        library.Find("curl_multi_add_handle", curl.multiAddHandle);
        library.Find("curl_multi_remove_handle", curl.multiRemoveHandle);
        library.Find("curl_easy_init", curl.easyInit);
        library.Find("curl_easy_cleanup", curl.easyCleanup);
        library.Find("curl_easy_setopt", curl.easySetopt);
        library.Find("curl_easy_getinfo", curl.easyGetinfo);
        library.Find("curl_easy_strerror", curl.easyStrerror);
        library.Find("curl_mime_init", curl.mimeInit);
        library.Find("curl_mime_addpart", curl.mimeAddpart);
        library.Find("curl_mime_name", curl.mimeName);
        library.Find("curl_mime_data", curl.mimeData);
        library.Find("curl_mime_free", curl.mimeFree);
    });
    if (loaded.table && loaded.table->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return {std::nullopt, "libcurl failed to start"};
    return loaded;
}
}  // namespace

const CurlLibrary* CurlLibrary::Load(std::string* error) {
    static const LoadedLibrary<CurlLibrary> loaded = LoadOnce();
    if (!loaded.table && error) *error = loaded.problem;
    return loaded.table ? &*loaded.table : nullptr;
}

}  // namespace Platform
