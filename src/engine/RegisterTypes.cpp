/*
 * Runs the registration function of one engine area after another, so that a single call from
 * outside enters them all. Nothing is returned; the result is what the functions leave in the type
 * registry. An area added later needs both its header and its call here to be covered by that
 * call.
 */
#include "engine/RegisterTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/assets/AssetTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/MathTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/rig/RigTypes.h"
#include "engine/text/TextTypes.h"
#include "engine/timeline/TimelineTypes.h"
#include "engine/trees/TreeTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/controls/ControlTypes.h"
#include "engine/video/VideoTypes.h"

namespace engine {

void RegisterTypes()
{
    RegisterMathTypes();
    RegisterRenderTypes();
    RegisterAssetTypes();
    RegisterTextTypes();
    RegisterUiTypes();
    RegisterControlTypes();
    RegisterAnimationTypes();
    RegisterAudioTypes();
    RegisterParticleTypes();
    RegisterPhysicsTypes();
    RegisterRigTypes();
    RegisterTimelineTypes();
    RegisterTreeTypes();
    RegisterVideoTypes();
}

} // namespace engine
