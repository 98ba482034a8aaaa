#pragma once

#include "base/object/Object.h"
#include "protocol/messages/common.h"
#include "script/Fwd.h"

#include <functional>
#include <string>
#include <typeinfo>

namespace Q7::ScriptCore {

class LMapEntity;
class IEntityRenderer;

/// Which renderer a render entity uses, and how.
class EntityRendererDesc : public Object
{
public:
    /// The renderer class to use.
    virtual const std::type_info& EntityRendererType() const = 0;
    /// A new renderer of that class.
    virtual Ptr<IEntityRenderer> CreateRenderer() const = 0;
};

/// What a renderer of the entity's model needs: whether the model loads in the background, and its cache.
class EntityActorRendererDesc final : public EntityRendererDesc
{
public:
    const std::type_info& EntityRendererType() const override;
    Ptr<IEntityRenderer> CreateRenderer() const override;

    bool AsyncLoad = false;
    int32_t CacheType = 0;
};

/// What draws one render entity.
class IEntityRenderer : public Object
{
public:
    using AssetPathGetter = std::function<std::string()>;

    virtual void Init(const Ptr<EntityRendererDesc>& desc, AssetPathGetter assetPathGetter) = 0;
    virtual void Refresh() = 0;
    virtual void Destroy() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void PlayAnimation(const std::string& name, float speed) = 0;
};

/// Follows the path of the entity's model; loading, showing and animating the model are not its work.
class EntityActorRenderer final : public IEntityRenderer
{
public:
    void Init(const Ptr<EntityRendererDesc>& desc, AssetPathGetter assetPathGetter) override;
    /// Takes a new, non-empty path from the getter.
    void Refresh() override;
    void Destroy() override;
    void SetVisible(bool /*visible*/) override {}
    void PlayAnimation(const std::string& /*name*/, float /*speed*/) override {}

    const std::string& currentPath() const { return m_CurrentPath; }

private:
    std::string m_CurrentPath;
    AssetPathGetter m_AssetPathGetter;
    Ptr<EntityActorRendererDesc> m_Desc;
};

/// The render side of one unit of the world map: its logic entity and its renderer. Main thread only.
class RMapEntity : public Object
{
public:
    /// The path of the entity's model asset.
    virtual std::string GetAssetPath() = 0;
    virtual void OnInit() {}
    virtual void OnRefresh() {}
    virtual void OnDestroy() {}

    /// `OnDestroy`, whose exception is logged and swallowed, then the renderer's `Destroy`; the logic entity is let
    /// go.
    void Destroy();

    Ptr<LMapEntity> Data;
    Ptr<IEntityRenderer> EntityRenderer;
    /// The unit type that the entity was made for; it stays while the logic entity is pooled or reused.
    cspb::MapUnitType Type = cspb::MapUnitType::MapUnitStub;
};

namespace EntityRendererUtil {

/// The entity's renderer when it is of the descriptor's class, else a new one; either way initialised with the
/// descriptor and a getter of the entity's asset path.
Ptr<IEntityRenderer> GetRenderer(const Ptr<RMapEntity>& entity, const Ptr<EntityRendererDesc>& desc);
Ptr<EntityActorRendererDesc> ActorRendererDesc(bool asyncLoad, int32_t cacheType);

} // namespace EntityRendererUtil

} // namespace Q7::ScriptCore
