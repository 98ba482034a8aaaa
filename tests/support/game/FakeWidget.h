#pragma once

#include "game/kit/widget/UnifyWidgetTypes.h"
#include "game/kit/widget/WidgetContainer.h"

#include <string>

namespace test {

/// A widget view of no looks, which keeps the node that the widget manager places.
class FakeWidgetView final : public base::Object, public Q7::ScriptGame::IUnifyWidgetView
{
public:
    std::string AssetPath() const override { return "FakeBubble"; }
    void InjectGameObject(const base::Ref<engine::Node>& go) override { Go = go; }
    void SetActive(bool /*active*/) override {}
    void SetJumpAnimState(Q7::ScriptGame::JumpAnim /*jump*/) override {}

    base::Ref<engine::Node> Go;
};

/// A widget that does nothing with what it is opened with.
class FakeWidget final : public base::Object, public Q7::ScriptGame::IUnifyWidget
{
public:
    void OnOpen() override {}
    void OnOpen(const base::Ptr<Q7::ScriptGame::IUnifyWidgetPara>& /*para*/) override {}
    void OnClose() override {}
    void SetCloseCb(base::Action<> /*action*/) override {}
};

/// The factory to register any widget type with, so that it opens as a fake; its node needs a template "FakeBubble".
inline Q7::ScriptGame::WidgetPair MakeFakeWidget(Q7::ScriptGame::WidgetContainer& container)
{
    return {container.CreateInstance<FakeWidgetView>().Get(), container.CreateInstance<FakeWidget>().Get()};
}

} // namespace test
