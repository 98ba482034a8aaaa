/*
 * Passes screen-water events on to the ScreenWater effect in the profile of a volume on the same
 * object. Enabling finds the volume and registers, disabling unregisters, so both must stay
 * paired.
 */
#include "water/effects/PostProcessingListener.h"

#include "core/events/EventMgr.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Volume.h"
#include "engine/scene/Node.h"
#include "water/effects/ScreenWaterEvents.h"

namespace HVN {

void PostProcessingListener::RegisterType()
{
    engine::Reflect<PostProcessingListener, engine::Component>("PostProcessingListener");
}

void PostProcessingListener::OnEnable()
{
    // Searches once, even if nothing is found: a volume added later is not noticed, and enabling
    // again switches the object off again.
    if (!m_HasLooked) {
        m_HasLooked = true;
        m_Volume = GetNode()->GetComponent<engine::Volume>();
    }
    if (!m_Volume) {
        GetNode()->SetActive(false);
        return;
    }
    // Under its own key: a second listener, in a scene opened beside this one, must not take this one's place.
    QEL::EventMgr::I().RegisterEvent(this, &PostProcessingListener::OnScreenWater);
}

void PostProcessingListener::OnDisable()
{
    QEL::EventMgr::I().UnregisterEvent<TEventScreenWater>(this);
}

void PostProcessingListener::OnScreenWater(const TEventScreenWater& event)
{
    if (!m_Volume) {
        return;
    }
    const base::Ptr<engine::VolumeProfile>& profile = m_Volume->Profile();
    // A volume without a profile, or a profile without the effect, ignores the event.
    if (!profile) {
        return;
    }
    if (const base::Ptr<engine::ScreenWater> screenWater = profile->TryGet<engine::ScreenWater>()) {
        screenWater->Enable = event.Enable;
    }
}

} // namespace HVN
