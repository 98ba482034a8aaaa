/*
 * Passes the engine's requests for sprite atlases on to `ResourceMgr`, along with the callback
 * that supplies them.
 */
#include "ui/root/SpriteAtlasLoader.h"

#include "core/log/D.h"
#include "core/resource/ResourceMgr.h"
#include "engine/assets/SpriteAtlas.h"

namespace QEL::UI::SpriteAtlasLoader {
namespace {

CallbackId g_Registration{};

void OnAtlasRequested(const std::string& tag, const SpriteAtlas::Supply& supply)
{
    D::I().Assert(!tag.empty(), "[SpriteAtlasLoader] Null sprite atlas tag");
    ResourceMgr::OnRequestAtlas(tag, supply);
}

} // namespace

void Init()
{
    // Drops an earlier registration first, so that a repeated start does not have each request
    // answered twice.
    DeInit();
    g_Registration = SpriteAtlas::Requested().Add(&OnAtlasRequested);
}

void DeInit()
{
    SpriteAtlas::Requested().Remove(std::exchange(g_Registration, {}));
}

} // namespace QEL::UI::SpriteAtlasLoader
