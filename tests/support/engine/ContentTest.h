#pragma once

#include "support/engine/BakedContent.h"
#include "support/engine/EngineTest.h"

#include <optional>

namespace test {

/// An engine test that bakes a few lines of content of its own.
class ContentTest : public EngineTest
{
public:
    /// Takes the place of what was baked before. Throws the baker's errors.
    void Bake(std::string_view yaml) { m_Content.emplace(yaml); }

    template <class T>
    static engine::Ptr<T> Load(std::string_view name)
    {
        return BakedContent::Load<T>(name);
    }
    static engine::Ref<engine::Node> Spawn(std::string_view name) { return BakedContent::Instantiate(name); }

private:
    std::optional<BakedContent> m_Content;
};

} // namespace test
