// A stand-in for the system share sheet: the text goes to the clipboard, an attached picture to a
// PNG file in the data folder, and the answer is "shared" when that worked.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/render/PixelImage.h"

namespace Platform {

enum class ShareResult { Shared, NotShared, Undetermined };

// "Shared", "NotShared", "Undetermined".
std::string ShareResultName(ShareResult result);

struct ShareRequest {
    std::string subject;
    std::string text;
    std::optional<PixelImage> image;  // attached as fileName
    std::string fileName;
    std::function<void(ShareResult result, const std::string& appName)> onResult;
};

class ShareSheet {
public:
    static constexpr const char* kAppName = "Clipboard";
    // Answers at once, on the calling thread.
    static void Show(const ShareRequest& request);
    // Where an attached picture of that name is written.
    static std::string ImagePath(const std::string& fileName);
};

}  // namespace Platform
