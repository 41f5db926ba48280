// The share stand-in over SDL's clipboard and the PNG writer.
#include "platform/device/ShareSheet.h"

#include <SDL.h>

#include <filesystem>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/render/ImageCodec.h"

namespace Platform {

namespace {
bool CopyToClipboard(const std::string& text) {
    // The clipboard belongs to SDL's video part, which a headless run has not started.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Warning(std::string("Share: no clipboard: ") + SDL_GetError());
        return false;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning(std::string("Share: the clipboard refused the text: ") + SDL_GetError());
        return false;
    }
    return true;
}

// Only the file's own name is used, so a request cannot write outside the data folder.
std::string SafeFileName(const std::string& fileName) {
    const std::string name = std::filesystem::path(fileName).filename().string();
    return name.empty() || name == "." || name == ".." ? std::string("Image.png") : name;
}
}  // namespace

std::string ShareResultName(ShareResult result) {
    switch (result) {
        case ShareResult::Shared: return "Shared";
        case ShareResult::NotShared: return "NotShared";
        case ShareResult::Undetermined: break;
    }
    return "Undetermined";
}

std::string ShareSheet::ImagePath(const std::string& fileName) {
    return (Application::PersistentDataPath() / SafeFileName(fileName)).string();
}

void ShareSheet::Show(const ShareRequest& request) {
    bool shared = CopyToClipboard(request.text);
    if (request.image) {
        std::string error;
        const std::string path = ImagePath(request.fileName);
        if (ImageCodec::SavePng(*request.image, path, &error)) {
            Log::Info("Share: picture written to " + path);
        } else {
            Log::Error("Share: cannot write the picture " + path + ": " + error);
            shared = false;
        }
    }
    if (request.onResult) request.onResult(shared ? ShareResult::Shared : ShareResult::NotShared, shared ? kAppName : "");
}

}  // namespace Platform
