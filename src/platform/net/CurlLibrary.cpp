// libcurl's entry points, from the linked library or the one opened by name.
#include "platform/net/CurlLibrary.h"

#include "platform/core/SharedLibrary.h"

namespace Platform {

namespace {
#ifdef BV_CURL_SONAME
// Opened by the soname of the library the build found.
LoadedLibrary<CurlLibrary> Open() {
    // Each Find fills the slot it is handed, so a function added to CurlLibrary has to be listed
    // here under its exported C name and in the linked variant below.
    return LoadedLibrary<CurlLibrary>::Load(BV_CURL_SONAME, [](SharedLibrary& library, CurlLibrary& curl) {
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
}
#else
LoadedLibrary<CurlLibrary> Open() {
    // The initializers must follow the order in which CurlLibrary declares its members; one left
    // out would be a null pointer that is noticed only when it is called.
    return {CurlLibrary{
        .globalInit = &curl_global_init,
        .multiInit = &curl_multi_init,
        .multiCleanup = &curl_multi_cleanup,
        .multiWakeup = &curl_multi_wakeup,
        .multiPoll = &curl_multi_poll,
        .multiPerform = &curl_multi_perform,
        .multiInfoRead = &curl_multi_info_read,
        .multiAddHandle = &curl_multi_add_handle,
        .multiRemoveHandle = &curl_multi_remove_handle,
        .easyInit = &curl_easy_init,
        .easyCleanup = &curl_easy_cleanup,
        .easySetopt = &curl_easy_setopt,
        .easyGetinfo = &curl_easy_getinfo,
        .easyStrerror = &curl_easy_strerror,
        .mimeInit = &curl_mime_init,
        .mimeAddpart = &curl_mime_addpart,
        .mimeName = &curl_mime_name,
        .mimeData = &curl_mime_data,
        .mimeFree = &curl_mime_free,
    }, {}};
}
#endif

LoadedLibrary<CurlLibrary> LoadOnce() {
    auto loaded = Open();
    // Global setup has to come before other libcurl calls, so it runs while the table is still
    // private to this function. On failure the table is dropped, and Load then treats a library
    // that does not start like one that was not found.
    if (loaded.table && loaded.table->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return {std::nullopt, "libcurl failed to start"};
    return loaded;
}
}  // namespace

// The static local runs LoadOnce a single time, and a failure is kept as well: later calls report
// the same problem without trying again. The returned pointer leads into that static, so callers
// must not free it. A null error pointer is allowed and only loses the reason.
const CurlLibrary* CurlLibrary::Load(std::string* error) {
    static const LoadedLibrary<CurlLibrary> loaded = LoadOnce();
    if (!loaded.table && error) *error = loaded.problem;
    return loaded.table ? &*loaded.table : nullptr;
}

}  // namespace Platform
