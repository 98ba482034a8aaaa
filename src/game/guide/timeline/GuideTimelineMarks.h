#pragma once

#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelineClip.h"
#include "game/Fwd.h"

#include <cstdint>

namespace Q7::ScriptGame::Guide {

/// A part begins at this mark.
class PartStartMarkAsset final : public engine::TimelineClip
{
public:
    PartStartMarkAsset() { Duration = 0.7f; }
    int32_t PartId = 0;
};

class PartMarkStartTrack final : public engine::TimelineTrack
{};

/// A part ends at this mark: the timeline pauses there unless told not to, and the end is told each time it is
/// played up to the mark.
class PartEndMarkAsset final : public engine::TimelineClip
{
public:
    PartEndMarkAsset() { Duration = 0.7f; }
    int32_t PartId = 0;
    bool IsNeedPause = true;

    Ptr<engine::ClipBehaviour> CreateBehaviour(engine::Director& director) const override;
};

class PartEndMarkBehaviour final : public engine::ClipBehaviour
{
public:
    void OnPlay(const engine::ClipContext& context) override;
    void PrepareFrame(const engine::ClipContext& context) override;

    int32_t PartId = 0;
    bool IsPause = true;
    bool IsEnd = false;
};

class PartMarkEndTrack final : public engine::TimelineTrack
{};

/// Holds the timeline still for as long as it is played.
class PauseAsset final : public engine::TimelineClip
{
public:
    PauseAsset() { Duration = 0.5f; }
    int32_t PartId = 0;

    Ptr<engine::ClipBehaviour> CreateBehaviour(engine::Director& director) const override;
};

class PauseBehaviour final : public engine::ClipBehaviour
{
public:
    void PrepareFrame(const engine::ClipContext& context) override;

    int32_t PartId = 0;
};

} // namespace Q7::ScriptGame::Guide
