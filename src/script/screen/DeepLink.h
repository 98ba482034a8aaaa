#pragma once

#include "base/containers/OrderedMap.h"
#include "base/object/CallbackList.h"
#include "core/singleton/Singleton.h"
#include "script/Fwd.h"

#include <string>
#include <string_view>

namespace Q7::ScriptCore {

/// Hands the query of each link that opens the game to its subscribers. Main thread only.
class DeepLink final : public Singleton<DeepLink>
{
public:
    using Params = OrderedMap<std::string, std::string>;

    DeepLink();

    /// If the game was started by a link, the handler gets that one at once.
    CallbackId AddOnActive(Action<const Params&> handler);
    void RemoveOnActive(CallbackId id) { m_OnActive.Remove(id); }

    /// Skips a piece without "=", and takes the last value of a repeated key. Nothing is decoded.
    static Params ResolveUrlParams(std::string_view url);

private:
    void OnDeepLinkActivated(const std::string& url);

    CallbackList<const Params&> m_OnActive;
};

} // namespace Q7::ScriptCore
