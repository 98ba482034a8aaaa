#pragma once

#include "base/math/Vector3.h"
#include "engine/scene/Component.h"
#include "game/Fwd.h"

#include <string>
#include <vector>

namespace Q7::ScriptGame {

/// Keeps its object glued to a target, usually the camera, with an offset in the target's frame. It moves after the
/// camera when `AfterCamera` is set. Main thread only.
class CustomFollow final : public Component
{
public:
    static void RegisterType();

    Ref<Node> Target;
    Vector3 Offset;
    /// Degrees, turned after the target's rotation.
    Vector3 Euler;
    bool AfterCamera = true;
    /// Takes the camera of the camera manager as the target whenever enabled.
    bool FollowCamera = true;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Follow();
};

/// The nodes of an actor that play named animations; the refugee boat puts its refugees on them in order.
class AnimNodeConfig final : public Component
{
public:
    struct AnimNode
    {
        Ref<engine::Node> Node;
        std::string AnimName;
    };

    static void RegisterType();

    std::vector<AnimNode> Nodes;
};

/// The effects and settings of a first-time-experience step.
struct FTEEffect
{
    std::string Type;
    std::int64_t Id = 0;
    std::int64_t Val = 0;
    std::string Dur;
};

struct FTESpecialParam
{
    std::string Type;
    int Arg1 = 0;
};

struct FTEBean
{
    bool KeyConf = false;
    std::vector<FTEEffect> Effects;
    std::vector<FTESpecialParam> Params;
};

} // namespace Q7::ScriptGame
