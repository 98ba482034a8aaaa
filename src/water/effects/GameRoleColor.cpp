/*
 * Exposes the tint settings to reflection and copies them into the renderer's property block.
 * Start does this once; code that changes a field later must call SetCol again to make it visible.
 */
#include "water/effects/GameRoleColor.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace HVN {

void GameRoleColor::RegisterType()
{
    engine::Reflect<GameRoleColor, engine::Component>("GameRoleColor")
        .Field("RCol", &GameRoleColor::RCol)
        .Field("GCol", &GameRoleColor::GCol)
        .Field("BCol", &GameRoleColor::BCol)
        .Field("CountInfo", &GameRoleColor::CountInfo)
        .Field("IsMask", &GameRoleColor::IsMask)
        .Field("Render", &GameRoleColor::Render);
}

void GameRoleColor::Start()
{
    if (!Render) {
        Render = GetNode()->GetComponent<engine::Renderer>();
    }
    SetCol();
}

void GameRoleColor::SetCol()
{
    if (!Render) {
        return;
    }
    // Reads the block, changes five values and writes it back; starting from an empty block would
    // drop the others.
    engine::MaterialPropertyBlock block = Render->GetPropertyBlock();
    block.SetColor(m_RColId, RCol);
    block.SetColor(m_GColId, GCol);
    block.SetColor(m_BColId, BCol);
    block.SetVector(m_CountInfoId, CountInfo);
    // The switch reaches the shader as a number, 1 or 0.
    block.SetFloat(m_IsMaskId, IsMask ? 1.0f : 0.0f);
    Render->SetPropertyBlock(std::move(block));
}

} // namespace HVN
