#pragma once

#include "engine/tasks/Task.h"

namespace Q7::ScriptGame::Guide {

/// A window of the black screen: it fades in, plays what it shows, and fades out.
class IBlackScreen
{
public:
    virtual ~IBlackScreen() = default;

    virtual engine::Task<> Enter(float fadeTime) = 0;
    virtual engine::Task<> Playing() = 0;
    virtual engine::Task<> Exit(float fadeTime) = 0;
};

} // namespace Q7::ScriptGame::Guide
