#pragma once

#include <string>

// A registered module receives an event by implementing its interface, whether it is active or not.
// `Handler` tells `ModuleMgr::OnEvent` which method to call.
namespace QEL {

class IModuleEvent
{
public:
    virtual ~IModuleEvent() = default;
};

class IFrameUpdateEvent : public IModuleEvent
{
public:
    virtual void Update(float dt) = 0;
    static constexpr auto Handler = &IFrameUpdateEvent::Update;
};

class IFrameLateUpdateEvent : public IModuleEvent
{
public:
    virtual void LateUpdate(float dt) = 0;
    static constexpr auto Handler = &IFrameLateUpdateEvent::LateUpdate;
};

class IFrameOnGUIEvent : public IModuleEvent
{
public:
    virtual void OnGUI(float dt) = 0;
    static constexpr auto Handler = &IFrameOnGUIEvent::OnGUI;
};

class IApplicationPauseEvent : public IModuleEvent
{
public:
    virtual void OnApplicationPause(bool pause) = 0;
    static constexpr auto Handler = &IApplicationPauseEvent::OnApplicationPause;
};

/// The assets are up to date.
class IAssetInitedEvent : public IModuleEvent
{
public:
    virtual void OnAssetInited() = 0;
    static constexpr auto Handler = &IAssetInitedEvent::OnAssetInited;
};

class ILoginEvent : public IModuleEvent
{
public:
    virtual void OnLoginSucceed() = 0;
    static constexpr auto Handler = &ILoginEvent::OnLoginSucceed;
};

class IReconnectedEvent : public IModuleEvent
{
public:
    virtual void OnReconnected() = 0;
    static constexpr auto Handler = &IReconnectedEvent::OnReconnected;
};

/// The city scene has been entered. Other scene loads do not raise it.
class ISceneLoadedEvent : public IModuleEvent
{
public:
    virtual void OnSceneLoaded(const std::string& sceneName) = 0;
    static constexpr auto Handler = &ISceneLoadedEvent::OnSceneLoaded;
};

class IMapLoadedEvent : public IModuleEvent
{
public:
    virtual void OnMapLoaded(const std::string& mapName) = 0;
    static constexpr auto Handler = &IMapLoadedEvent::OnMapLoaded;
};

} // namespace QEL
