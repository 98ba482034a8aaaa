#include "sdk/popup/AccountBindView.h"

#include "base/object/Immortal.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Button.h"

namespace ZUB {
namespace {

struct ShownPopup
{
    Ref<Node> Held;
};

Ref<Node>& Popup()
{
    return Immortal<ShownPopup>().Held;
}

void OnClick(const Ref<Node>& popup, std::string_view child, Action<> action)
{
    const Ref<Node> node = popup->Find(child);
    if (const Ref<Button> button = node ? node->GetComponent<Button>() : nullptr) {
        button->OnClick.Add(std::move(action));
    }
}

} // namespace

void AccountBindView::Show(SDKAuthInitparameter bindParam, const SDKAuth::AuthCallBack& callBack)
{
    const Ptr<Template> layout = Resources::Load<Template>(kLayout);
    if (!layout) {
        callBack(AuthV3CallbackCode::AUTH_UNKNOWN_ERROR, "Not Found AccountBind Prefab", std::string());
        return;
    }
    // A popup that is still open would stay on screen with no way to close it.
    engine::Destroy(Popup());
    const Ref<Node> popup = Instantiate(layout);
    Popup() = popup;
    popup->SetActive(true);
    OnClick(popup, "google", [bindParam, callBack]() mutable {
        bindParam.Platform = Login::Platform::GooglePlusV3;
        StartAccountBind(bindParam, callBack);
    });
    OnClick(popup, "facebook", [bindParam, callBack]() mutable {
        bindParam.Platform = Login::Platform::Facebook;
        StartAccountBind(bindParam, callBack);
    });
    OnClick(popup, "close", [] { Destroy(); });
}

void AccountBindView::StartAccountBind(SDKAuthInitparameter bindParam, const SDKAuth::AuthCallBack& callBack)
{
    SDKAuth::BindAccountV3(std::move(bindParam),
                           [callBack](AuthV3CallbackCode code, const std::string& message, const AuthData& data) {
                               Destroy();
                               callBack(code, message, data);
                           });
}

void AccountBindView::Destroy()
{
    engine::Destroy(std::exchange(Popup(), nullptr));
}

Ref<Node> AccountBindView::Current()
{
    return Popup();
}

} // namespace ZUB
