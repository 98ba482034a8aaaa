/*
 * Shows the game in an SDL window and turns what happens to that window into calls on the engine.
 * The constructor goes from hints to video, window, context and GlDevice, each needing the one
 * before, and teardown runs the other way. After that PollEvents brings SDL in line with the
 * game's requests and then empties the event queue, sending window events to Lifecycle, Screen and
 * InputQueue and the rest to WindowInput. Present copies the finished frame into the window and
 * swaps.
 */
#include "engine/host/WindowHost.h"

#include "engine/host/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"
#include "engine/loop/Lifecycle.h"
#include "engine/render/gl/GlDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {

constexpr int kLeastHeight = 320;

int WidthFor(int height)
{
    // Multiplies first, because 886 / 1920 alone is 0 in whole numbers. A height of 993 gives a
    // width of 458.
    return height * Screen::kDesignWidth / Screen::kDesignHeight;
}

/// The design height, or as much of it as fits on the desktop with room for a title bar.
int OpeningHeight()
{
    SDL_Rect desktop;
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) {
        // The desktop's size is unknown here, so half the design height, 960, has to do.
        return Screen::kDesignHeight / 2;
    }
    // A desktop with 1080 usable rows gives 993; one with 2160 would give 1987 and is held to
    // 1920.
    return std::clamp(desktop.h * 92 / 100, kLeastHeight, Screen::kDesignHeight);
}

void SetHints()
{
    // Left to itself, SDL answers a display that it cannot reach with a window that nobody sees.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    // SDL then makes its contexts on X11 through EGL rather than GLX.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The click that brings the window to the front also reaches the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The engine makes fingers out of the mouse itself, and handles signals in its main loop.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

void RequestGles()
{
    // SDL picks the window's pixel format from these attributes, so they must be set before the
    // window is created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
        SDL_GL_SetAttribute(channel, 8);
    }
    // The window only receives a copy of the finished frame, which needs no depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

bool IsSet(const char* variable)
{
    const char* value = std::getenv(variable);
    // A variable that is set but empty counts as not set.
    return value != nullptr && *value != '\0';
}

} // namespace

bool WindowHost::HasDisplay()
{
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

WindowHost::WindowHost(const std::string& title)
{
    SetHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // Nothing is open yet, so this throws directly instead of going through Fail.
        throw HostError(std::string("Q7 cannot reach the display: ") + SDL_GetError());
    }
    RequestGles();
    const int height = OpeningHeight();
    m_Window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WidthFor(height), height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (m_Window == nullptr) {
        Fail("Q7 cannot open a window with OpenGL ES 3.1");
    }
    m_Context = SDL_GL_CreateContext(m_Window);
    if (m_Context == nullptr) {
        Fail("Q7 needs OpenGL ES 3.1, which the graphics driver does not offer");
    }
    SDL_SetWindowMinimumSize(m_Window, WidthFor(kLeastHeight), kLeastHeight);
    SDL_GL_SetSwapInterval(1);
    // Creating the context also made it current on this thread, which GL calls need.
    GlDevice::Open();
    // Gives Screen the real size before the first frame, without waiting for a size event.
    ReadSize();
}

WindowHost::~WindowHost()
{
    // Comes before Close, while the GL context still exists.
    GlDevice::Close();
    Close();
}

// Cleans up by hand, since the destructor does not run for an object whose constructor throws. The
// error text is taken first, because closing may change what SDL_GetError returns.
void WindowHost::Fail(const std::string& what)
{
    const std::string message = what + ": " + SDL_GetError();
    Close();
    throw HostError(message);
}

void WindowHost::Close()
{
    if (m_Context != nullptr) {
        SDL_GL_DeleteContext(m_Context);
    }
    if (m_Window != nullptr) {
        SDL_DestroyWindow(m_Window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowHost::PollEvents()
{
    ApplyRequests();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            Lifecycle::RequestQuit();
        } else if (event.type == SDL_WINDOWEVENT) {
            HandleWindowEvent(event.window);
        } else {
            m_Input.Handle(event);
        }
    }
}

void WindowHost::Present()
{
    GlDevice::Current()->Frame().CopyToWindow(Screen::Width(), Screen::Height());
    SDL_GL_SwapWindow(m_Window);
}

void WindowHost::HandleWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        ReadSize();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        // HostLoop draws nothing while paused but still polls, which is how the event that ends
        // the pause gets through.
        Lifecycle::SetPaused(true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
        Lifecycle::SetPaused(false);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Keys and buttons let go while another window has the focus are not reported here, so
        // without this they would stay held.
        InputQueue::ReleaseAll();
        Lifecycle::SetFocus(false);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Lifecycle::SetFocus(true);
        break;
    case SDL_WINDOWEVENT_LEAVE:
        InputQueue::MouseLeave();
        break;
    default:
        break;
    }
}

void WindowHost::ReadSize()
{
    int width = 0;
    int height = 0;
    // The drawable is measured in pixels and the window in points, which differ on dense displays:
    // 1600 pixels across 800 points give a factor of 2. Mouse positions arrive in points and are
    // scaled by it.
    SDL_GL_GetDrawableSize(m_Window, &width, &height);
    Screen::SetSize(width, height);

    int widthInPoints = 0;
    SDL_GetWindowSize(m_Window, &widthInPoints, nullptr);
    m_Input.SetPixelsPerPoint(static_cast<float>(width) / static_cast<float>(std::max(widthInPoints, 1)));
}

void WindowHost::ApplyRequests()
{
    // SDL is called only when its state differs from what the game wants, so this costs little on
    // each poll.
    if (Input::IsTextEntryActive() != (SDL_IsTextInputActive() == SDL_TRUE)) {
        Input::IsTextEntryActive() ? SDL_StartTextInput() : SDL_StopTextInput();
    }
    // The two flags have opposite meanings, so being equal means that they disagree: if the game
    // wants to stay awake and the screen saver is enabled, it must be disabled.
    if (Screen::KeepsAwake() == (SDL_IsScreenSaverEnabled() == SDL_TRUE)) {
        Screen::KeepsAwake() ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    }
}

} // namespace engine
