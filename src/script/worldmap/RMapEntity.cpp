/*
 * Gives a render entity a renderer that fits its description and takes both down again.
 * GetRenderer reuses or creates the renderer and hands it a getter for the entity's asset path,
 * which Refresh then reads.
 */
#include "script/worldmap/RMapEntity.h"

#include "core/log/D.h"
#include "script/worldmap/LMapEntity.h"

namespace Q7::ScriptCore {

const std::type_info& EntityActorRendererDesc::EntityRendererType() const
{
    // Must name the type that CreateRenderer makes; otherwise GetRenderer would find a mismatch
    // each time and never reuse one.
    return typeid(EntityActorRenderer);
}

Ptr<IEntityRenderer> EntityActorRendererDesc::CreateRenderer() const
{
    return New<EntityActorRenderer>();
}

void EntityActorRenderer::Init(const Ptr<EntityRendererDesc>& desc, AssetPathGetter assetPathGetter)
{
    m_Desc = desc.As<EntityActorRendererDesc>();
    m_AssetPathGetter = std::move(assetPathGetter);
}

void EntityActorRenderer::Refresh()
{
    if (!m_Desc || !m_AssetPathGetter) {
        return;
    }
    std::string path = m_AssetPathGetter();
    // An empty path leaves the current one in place.
    if (!path.empty() && path != m_CurrentPath) {
        m_CurrentPath = std::move(path);
    }
}

void EntityActorRenderer::Destroy()
{
    // With the getter gone, a later Refresh returns at once.
    m_AssetPathGetter = nullptr;
    m_Desc = nullptr;
}

void RMapEntity::Destroy()
{
    // An exception from OnDestroy stops here, so the renderer and the data are still released.
    try {
        OnDestroy();
    } catch (...) {
        D::Exception("while a render entity of the world map was destroyed");
    }
    if (EntityRenderer) {
        EntityRenderer->Destroy();
    }
    Data = nullptr;
}

namespace EntityRendererUtil {

Ptr<IEntityRenderer> GetRenderer(const Ptr<RMapEntity>& entity, const Ptr<EntityRendererDesc>& desc)
{
    if (!desc) {
        return nullptr;
    }
    Ptr<IEntityRenderer> renderer = entity->EntityRenderer;
    const IEntityRenderer* present = renderer.Get();
    // The exact dynamic type is compared, so a renderer of a derived class is replaced too.
    if (!present || typeid(*present) != desc->EntityRendererType()) {
        renderer = desc->CreateRenderer();
    }
    if (!renderer) {
        return nullptr;
    }
    // The getter must not keep the entity alive: the entity owns the renderer that holds it.
    const Ref<RMapEntity> owner(entity);
    // A reused renderer is initialised again, with the new description. Once the entity is gone
    // the getter yields an empty path.
    renderer->Init(desc, [owner] { return owner ? owner->GetAssetPath() : std::string(); });
    // The entity's own EntityRenderer is not changed here; storing the result is up to the caller.
    return renderer;
}

Ptr<EntityActorRendererDesc> ActorRendererDesc(bool asyncLoad, int32_t cacheType)
{
    const Ptr<EntityActorRendererDesc> desc = New<EntityActorRendererDesc>();
    desc->AsyncLoad = asyncLoad;
    desc->CacheType = cacheType;
    return desc;
}

} // namespace EntityRendererUtil
} // namespace Q7::ScriptCore
