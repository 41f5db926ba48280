// The window a person plays in: SDL window, its renderer, and its events.
#pragma once

#include <memory>
#include <string>

#include "platform/input/InputSystem.h"
#include "platform/render/PixelImage.h"
#include "platform/render/RenderDevice.h"

struct SDL_Window;

namespace Platform {

class Window : public IInputSource {
public:
    struct Options {
        std::string title;  // the window's caption
        int width = 540;    // window points; shrunk to fit a smaller display, keeping the shape
        int height = 960;
        bool vsync = true;
        PixelImage icon;    // the window's icon; none when empty
    };

    Window();
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens a resizable, high-DPI aware window with an accelerated renderer (software when
    // there is none). False, with the reason in error, when no display can be opened.
    bool Open(const Options& options, std::string* error = nullptr);
    bool IsOpen() const { return _window != nullptr; }
    RenderDevice& Device() { return *_device; }

    // Reads the window's events: input is queued on Input, focus loss and minimising become
    // Application pause notifications (and coming back resume), closing asks Application to
    // quit, F11 toggles full screen. Also follows Screen's full-screen and sleep requests.
    void Poll() override;

    bool IsFullScreen() const { return _fullScreen; }
    // The desktop's full screen through the window manager; without one (a bare X server) the
    // window takes the display's bounds itself, so that the layout and the window agree.
    void SetFullScreen(bool on);
    bool HasFocus() const { return _focused; }
    bool IsMinimized() const { return _minimized; }
    // Brings the window back from the task bar and in front of the others, as far as the window
    // manager lets it.
    void Show();
    // A message box of its own, with no game window (when none can be shown, nothing).
    static void ShowMessage(const std::string& title, const std::string& text);

private:
    struct Size {
        int w = 0, h = 0;
    };
    struct Borders {
        int top = 0, left = 0, bottom = 0, right = 0;
        bool operator==(const Borders&) const = default;
    };
    static constexpr int kFrameGuess = 40;  // window points of frame allowed for before the window manager tells
    // asked scaled down (never up) to fit room, keeping its shape.
    static Size FitInside(Size asked, int roomW, int roomH);
    void FitFrameToDisplay();
    void HandleWindowEvent(int kind);
    void CoverDisplay(bool on);
    Vector2 ToPixels(float x, float y) const;
    void UpdatePixelRatio();

    SDL_Window* _window = nullptr;
    std::unique_ptr<RenderDevice> _device;  // the window's renderer
    bool _focused = true;
    bool _minimized = false;
    bool _paused = false;                   // focus lost or minimised, as last told to Application
    bool _fullScreen = false;
    bool _coversDisplay = false;            // full screen by taking the display's bounds: no window manager
    struct { int x = 0, y = 0, w = 0, h = 0; } _windowed;  // place and size before covering the display
    Size _requested;                        // the size asked for at open, before any fitting
    Borders _fittedFrame;                   // the frame the window was last fitted with
    int _framePolls = 120;                  // polls during which a late-told frame refits the window
    bool _neverSleep = false;
    long long _primaryFinger = -1;          // the touch that acts as the pointer, -1 for none
    float _pixelRatio = 1;                  // drawable pixels per window point
};

}  // namespace Platform
