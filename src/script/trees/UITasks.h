#pragma once

#include "script/trees/CustomAction.h"
#include "script/trees/UIWndFinder.h"

namespace Q7::ScriptCore {

/// Hides the window named `WndName`.
class HideWnd final : public CustomAction
{
public:
    Shared<std::string> WndName;

protected:
    TaskStatus OnCustomUpdate() override;
};

/// Opens the game's window class named `WndName`, with no data, and keeps the window's root in `Wnd`.
class OpenWnd final : public CustomAction
{
public:
    Shared<std::string> WndName;
    Shared<Ref<Node>> Wnd;

protected:
    void OnCustomStart() override;
    TaskStatus OnCustomUpdate() override;

private:
    Ptr<UIWnd> m_Window;
};

class SetObjectActive final : public CustomAction
{
public:
    UIWndFinder WndFinder;
    Shared<bool> Active;

protected:
    void OnCustomStart() override;
};

/// Waits until the object is active or not, as asked; a positive `MaxWaitingTime` limits the wait.
class WaitObjectActive final : public CustomAction
{
public:
    UIWndFinder WndFinder;
    Shared<bool> IsActive;
    Shared<float> MaxWaitingTime{-1.0f};

protected:
    void OnCustomStart() override;
    TaskStatus OnCustomUpdate() override;

private:
    Ref<Node> m_Found;
};

/// Waits its time, then hides the window.
class WaitWndHide final : public CustomAction
{
public:
    Shared<std::string> WndName;
    Shared<float> MaxWaitingTime{10.0f};

protected:
    TaskStatus OnCustomUpdate() override;
};

class WaitWndShown final : public CustomAction
{
public:
    Shared<std::string> WndName;
    Shared<float> MaxWaitingTime{10.0f};

protected:
    TaskStatus OnCustomUpdate() override;
};

/// Makes the script core's tree nodes known by name.
void RegisterTreeTypes();

} // namespace Q7::ScriptCore
