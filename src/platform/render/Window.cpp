// SDL window creation, the event pump and its translation into input and application state.
#include "platform/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/core/Application.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/WindowManagerProbe.h"

namespace Platform {

namespace {
Key ToKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_f: return Key::F;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return Key::Shift;
        case SDLK_F11: return Key::F11;
        default: return Key::Unknown;
    }
}

void SetIcon(SDL_Window* window, const PixelImage& icon) {
    if (icon.Width() == 0 || icon.Height() == 0) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.Data()), icon.Width(),
                                                              icon.Height(), 32, icon.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}
}  // namespace

Window::Size Window::FitInside(Size asked, int roomW, int roomH) {
    if (roomW <= 0 || roomH <= 0) return asked;
    const float scale = std::min({1.0f, static_cast<float>(roomW) / static_cast<float>(asked.w),
                                  static_cast<float>(roomH) / static_cast<float>(asked.h)});
    return {std::max(1, static_cast<int>(static_cast<float>(asked.w) * scale)),
            std::max(1, static_cast<int>(static_cast<float>(asked.h) * scale))};
}

Window::Window() = default;

// SDL's video stays started until the process ends: stopping it unloads system libraries
// (GL drivers, D-Bus) and strands what they allocated, which leak checkers then report.
Window::~Window() {
    _device.reset();
    if (_window) SDL_DestroyWindow(_window);
}

bool Window::Open(const Options& options, std::string* error) {
    if (_window) return true;
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        if (error) *error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    // SDL falls back to drivers that draw nowhere; for a window a person plays in, that is no display.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy" || SDL_GetNumVideoDisplays() < 1) {
        if (error) *error = "the video driver '" + driver + "' has no screen";
        return false;
    }
    _requested = {std::max(1, options.width), std::max(1, options.height)};
    // Until the window manager tells its frame, room for a title bar is guessed.
    Size size = _requested;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) size = FitInside(_requested, usable.w, usable.h - kFrameGuess);
    // Made for OpenGL from the start and shown once the renderer is there: an accelerated
    // renderer would otherwise make the X window anew, and each showing waits for the server.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                               flags | SDL_WINDOW_OPENGL);
    if (!_window) {
        _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h, flags);
    }
    if (!_window) {
        if (error) *error = SDL_GetError();
        return false;
    }
    SetIcon(_window, options.icon);
    _device = RenderDevice::CreateForWindow(_window, options.vsync, error);
    if (!_device) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
        return false;
    }
    // After the renderer: making it may create the X window anew, and the new one would carry
    // no minimum size for the window manager.
    SDL_SetWindowMinimumSize(_window, 180, 320);
    SDL_ShowWindow(_window);
    FitFrameToDisplay();
    UpdatePixelRatio();
    Screen::SetSize(_device->Width(), _device->Height());
    return true;
}

void Window::UpdatePixelRatio() {
    int points = 0;
    int unused = 0;
    SDL_GetWindowSize(_window, &points, &unused);
    _pixelRatio = points > 0 ? static_cast<float>(_device->Width()) / static_cast<float>(points) : 1.0f;
    Screen::SetPixelRatio(_pixelRatio);
}

// The window and its frame inside the display's usable bounds, as large as the asked size allows,
// in the middle; the frame's size is the window manager's (none without one).
void Window::FitFrameToDisplay() {
    Borders frame;
    if (SDL_GetWindowBordersSize(_window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) frame = {};
    _fittedFrame = frame;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(_window)), &usable) != 0) return;
    const int roomW = usable.w - frame.left - frame.right;
    const int roomH = usable.h - frame.top - frame.bottom;
    if (roomW <= 0 || roomH <= 0) return;
    const Size size = FitInside(_requested, roomW, roomH);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    if (w != size.w || h != size.h) SDL_SetWindowSize(_window, size.w, size.h);
    // The position is the inside's: the frame then starts at the usable bounds' edge or inside.
    SDL_SetWindowPosition(_window, usable.x + frame.left + (roomW - size.w) / 2, usable.y + frame.top + (roomH - size.h) / 2);
}

Vector2 Window::ToPixels(float x, float y) const { return {x * _pixelRatio, y * _pixelRatio}; }

void Window::Show() {
    if (!_window) return;
    if (_minimized) SDL_RestoreWindow(_window);
    SDL_RaiseWindow(_window);
}

void Window::ShowMessage(const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr);
}

void Window::SetFullScreen(bool on) {
    if (!_window || on == _fullScreen) return;
    if (on) _coversDisplay = !HasWindowManager(_window);
    if (_coversDisplay) CoverDisplay(on);
    else if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) _fullScreen = on;
    Screen::SetFullScreen(_fullScreen);
}

// With nobody to carry out a full-screen request, the window itself takes the display's bounds,
// and gets its place and size back after.
void Window::CoverDisplay(bool on) {
    if (on) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(_window)), &bounds) != 0) return;
        SDL_GetWindowPosition(_window, &_windowed.x, &_windowed.y);
        SDL_GetWindowSize(_window, &_windowed.w, &_windowed.h);
        SDL_SetWindowBordered(_window, SDL_FALSE);
        SDL_SetWindowPosition(_window, bounds.x, bounds.y);
        SDL_SetWindowSize(_window, bounds.w, bounds.h);
    } else {
        SDL_SetWindowBordered(_window, SDL_TRUE);
        SDL_SetWindowSize(_window, _windowed.w, _windowed.h);
        SDL_SetWindowPosition(_window, _windowed.x, _windowed.y);
    }
    _fullScreen = on;
}

void Window::HandleWindowEvent(int kind) {
    switch (kind) {
        case SDL_WINDOWEVENT_CLOSE: Application::Quit(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: _focused = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: _focused = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: _minimized = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: _minimized = false; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdatePixelRatio();
            Screen::SetSize(_device->Width(), _device->Height());
            break;
        default: break;
    }
}

void Window::Poll() {
    if (!_window) return;
    // A window manager may tell its frame only once the window is up: fitted again then.
    if (_framePolls > 0) {
        --_framePolls;
        Borders frame;
        if (!_fullScreen && SDL_GetWindowBordersSize(_window, &frame.top, &frame.left, &frame.bottom, &frame.right) == 0 &&
            frame != _fittedFrame)
            FitFrameToDisplay();
    }
    if (Screen::FullScreen() != _fullScreen) SetFullScreen(Screen::FullScreen());
    if (Screen::NeverSleep() != _neverSleep) {
        _neverSleep = Screen::NeverSleep();
        if (_neverSleep) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: Application::Quit(); break;
            case SDL_WINDOWEVENT: HandleWindowEvent(event.window.event); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (event.key.repeat) break;
                const Key key = ToKey(event.key.keysym.sym);
                const bool down = event.type == SDL_KEYDOWN;
                if (key == Key::F11 && down) SetFullScreen(!_fullScreen);
                Input::QueueKey(key, down);
                break;
            }
            case SDL_TEXTINPUT: Input::QueueText(event.text.text); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive as finger events too; the copies SDL makes of them are skipped.
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                Input::QueuePointer(event.type == SDL_MOUSEBUTTONDOWN ? PointerEventKind::Down : PointerEventKind::Up,
                                    ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                Input::QueuePointer(PointerEventKind::Move,
                                    ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
                break;
            case SDL_MOUSEWHEEL: {
                const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                Input::QueueWheel({event.wheel.preciseX * flip, event.wheel.preciseY * flip});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const long long finger = static_cast<long long>(event.tfinger.fingerId);
                if (event.type == SDL_FINGERDOWN && _primaryFinger < 0) _primaryFinger = finger;
                if (finger != _primaryFinger) break;
                const Vector2 at{event.tfinger.x * _device->Width(), event.tfinger.y * _device->Height()};
                const PointerEventKind kind = event.type == SDL_FINGERDOWN ? PointerEventKind::Down
                                              : event.type == SDL_FINGERUP ? PointerEventKind::Up
                                                                           : PointerEventKind::Move;
                Input::QueuePointer(kind, at, true);
                if (event.type == SDL_FINGERUP) _primaryFinger = -1;
                break;
            }
            default: break;
        }
    }
    // Only changes are told, so a pause set by the game itself is left alone.
    const bool paused = _minimized || !_focused;
    if (paused != _paused) {
        _paused = paused;
        Application::NotifyPause(paused);
    }
}

}  // namespace Platform
