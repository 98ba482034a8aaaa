/*
 * Publishes the Camera on this component's node when it awakes; a later awakening replaces that
 * entry, and the whole tree above the node survives scene loads.
 */
#include "ui/root/UICamera.h"

#include "base/object/Immortal.h"
#include "engine/scene/SceneManager.h"

namespace QEL::UI {
namespace {

struct Current
{
    Ref<Camera> Instance;
};

} // namespace

Ref<Camera> UICamera::Instance()
{
    return Immortal<Current>().Instance;
}

void UICamera::Awake()
{
    Immortal<Current>().Instance = GetNode()->GetComponent<Camera>();
    SceneManager::KeepAcrossLoads(GetNode()->Root());
}

} // namespace QEL::UI
