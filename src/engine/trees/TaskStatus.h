#pragma once

namespace engine {

/// How a behaviour tree, or one of its nodes, stands.
enum class TaskStatus
{
    Inactive = 0,
    Failure = 1,
    Success = 2,
    Running = 3,
};

} // namespace engine
