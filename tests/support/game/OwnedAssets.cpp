/*
 * Gives the player assets by handing the client the notice that lists them, one entry for each
 * pair of id and amount.
 */
#include "support/game/OwnedAssets.h"

#include "net/messages/MessageMgr.h"
#include "protocol/messages/asset.h"

namespace test {

void OwnAssets(const std::vector<std::pair<std::int64_t, std::int64_t>>& amounts)
{
    const base::Ptr<cspb::OnlineAssetNtf> ntf = base::New<cspb::OnlineAssetNtf>();
    // Pairs are not merged: an id given twice makes two entries.
    for (const auto& [id, amount] : amounts) {
        const base::Ptr<cspb::Asset> asset = base::New<cspb::Asset>();
        asset->ID = id;
        asset->val = amount;
        ntf->assets.push_back(asset);
    }
    QEL::MessageMgr::HandleMessage(ntf);
}

} // namespace test
