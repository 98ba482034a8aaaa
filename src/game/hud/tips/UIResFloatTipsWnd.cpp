/*
 * Hosts the panels of the floating tips under one root and announces its own destruction through
 * OnDestroyCb, which the manager uses to forget those panels.
 */
#include "game/hud/tips/UIResFloatTipsWnd.h"

#include "game/hud/tips/UIResFloatTipsContainers.h"

namespace Q7::ScriptGame {

UIResFloatTipsWnd::UIResFloatTipsWnd()
{
    SyncLoad = true;
}

Ptr<UIResFloatTipsBaseContainer> UIResFloatTipsWnd::CreateNormalTemplate()
{
    Ptr<UIResFloatTipsNormalContainer> container =
        UIContainer::CreatContainer<UIResFloatTipsNormalContainer>(V->GoTipsRoot);
    container->SetEnable(true);
    return container;
}

void UIResFloatTipsWnd::OnDestroyed()
{
    if (OnDestroyCb) {
        OnDestroyCb();
    }
}

} // namespace Q7::ScriptGame
