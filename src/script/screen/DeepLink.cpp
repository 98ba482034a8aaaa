/*
 * Splits the query of a link into keys and values and passes them to the subscribers, both for the
 * link that launched the game and for links opened while it runs.
 */
#include "script/screen/DeepLink.h"

#include "core/log/D.h"
#include "engine/platform/Links.h"

namespace Q7::ScriptCore {

DeepLink::DeepLink()
{
    Links::Activated().Add(this, &DeepLink::OnDeepLinkActivated);
}

CallbackId DeepLink::AddOnActive(Action<const Params&> handler)
{
    // The handler is called here before it is moved into the list below; after the move it could
    // no longer be relied on.
    if (const std::string& launch = Links::LaunchUrl(); !launch.empty() && handler) {
        handler(ResolveUrlParams(launch));
    }
    return m_OnActive.Add(std::move(handler));
}

DeepLink::Params DeepLink::ResolveUrlParams(std::string_view url)
{
    Params params;
    const std::size_t start = url.find('?');
    if (start == std::string_view::npos) {
        return params;
    }
    std::string_view query = url.substr(start + 1);
    // Text from a second question mark on is dropped, and so is a value's text from a second
    // equals sign on: "x?a=1=2&b&c=3?d=4" gives a as 1 and c as 3.
    query = query.substr(0, query.find('?'));
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view piece = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        const std::size_t equals = piece.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        std::string_view value = piece.substr(equals + 1);
        value = value.substr(0, value.find('='));
        params.insert_or_assign(std::string(piece.substr(0, equals)), std::string(value));
    }
    return params;
}

void DeepLink::OnDeepLinkActivated(const std::string& url)
{
    D::I().Log("{0}", url);
    m_OnActive.Invoke(ResolveUrlParams(url));
}

} // namespace Q7::ScriptCore
