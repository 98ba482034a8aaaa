#pragma once

namespace engine {

/// The steps of a frame's UI update, in order. The first three are for layout, the last two for graphics.
enum class RebuildPhase
{
    PreLayout,
    Layout,
    PostLayout,
    PreRender,
    LatePreRender,
};

/// Something that puts off its work until the RebuildRegistry calls it.
class IRebuildable
{
public:
    virtual void Rebuild(RebuildPhase phase) = 0;

protected:
    ~IRebuildable() = default;
};

} // namespace engine
