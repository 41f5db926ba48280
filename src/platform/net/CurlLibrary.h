// libcurl's entry points: those of the linked library, or with -DBV_LAZY_LIBS=ON looked up by
// name the first time a request goes out (most runs send none, and the library pulls in dozens).
#pragma once

#include <curl/curl.h>

#include <string>

namespace Platform {

struct CurlLibrary {
    decltype(&curl_global_init) globalInit;
    decltype(&curl_multi_init) multiInit;
    decltype(&curl_multi_cleanup) multiCleanup;
    decltype(&curl_multi_wakeup) multiWakeup;
    decltype(&curl_multi_poll) multiPoll;
    decltype(&curl_multi_perform) multiPerform;
    decltype(&curl_multi_info_read) multiInfoRead;
    decltype(&curl_multi_add_handle) multiAddHandle;
    decltype(&curl_multi_remove_handle) multiRemoveHandle;
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_easy_setopt) easySetopt;
    decltype(&curl_easy_getinfo) easyGetinfo;
    decltype(&curl_easy_strerror) easyStrerror;
    decltype(&curl_mime_init) mimeInit;
    decltype(&curl_mime_addpart) mimeAddpart;
    decltype(&curl_mime_name) mimeName;
    decltype(&curl_mime_data) mimeData;
    decltype(&curl_mime_free) mimeFree;

    // Sets the library up once for the whole run (any thread; later calls wait for the first) and
    // returns its entry points, or null with the reason when it or one of them is missing.
    static const CurlLibrary* Load(std::string* error);
};

}  // namespace Platform
