#pragma once

#include "game/Fwd.h"

#include <cstdint>

namespace XCfg {
struct Fish;
}

namespace Q7::ScriptCore {
class QELActor;
}

namespace Q7::ScriptGame::FishingGame {

/// The shark's row and hit points. Main thread only.
class LFishingEntityShark final : public Object
{
public:
    /// None for a row that is missing.
    explicit LFishingEntityShark(int32_t fishCfgId);

    /// A hit that takes the points below 1 kills the shark, once.
    void OnHit(int32_t damage);

    int32_t CfgId() const;
    int32_t MaxHP() const;
    int32_t Attack() const;

    Ptr<XCfg::Fish> Cfg;
    int32_t CurHP = 0;
};

/// The shark's model: it loads, swims where its behaviours move it, glows when a spear lands, and offers the bone that
/// hitting spears stick to. Main thread only.
class RFishingEntityShark final : public Object
{
public:
    void OnCreate(const Ptr<LFishingEntityShark>& data) { L = data; }
    /// Creates the actor under `parent`; it shows once its model has loaded.
    void Load(const Ref<engine::Node>& parent);
    /// The glitter, while the game plays.
    void Update(float dt);
    void StartGlitter();
    void Destroy();

    bool IsLoaded() const;
    Ref<engine::Node> SharkNode() const;

    Ptr<LFishingEntityShark> L;
    Ptr<QELActor> Actor;
    Ref<engine::Node> SpearAnchor;

private:
    void OnModelLoaded(const Ref<engine::Node>& model);

    Ref<engine::Node> m_Parent;
    bool m_IsGlitter = false;
    float m_GlitterStartTime = 0;
};

} // namespace Q7::ScriptGame::FishingGame
