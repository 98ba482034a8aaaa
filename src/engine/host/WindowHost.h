#pragma once

#include "engine/host/Host.h"
#include "engine/host/WindowInput.h"

#include <string>

struct SDL_Window;
struct SDL_WindowEvent;

namespace engine {

/// A resizable desktop window in the phone's portrait shape.
class WindowHost final : public Host
{
public:
    /// Whether the process has a desktop to open a window on.
    static bool HasDisplay();

    /// Throws HostError when there is no display or no OpenGL ES 3.1.
    explicit WindowHost(const std::string& title);
    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    void PollEvents() override;
    void Present() override;

private:
    [[noreturn]] void Fail(const std::string& what);
    void Close();
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void ReadSize();
    void ApplyRequests();

    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;
    WindowInput m_Input;
};

} // namespace engine
