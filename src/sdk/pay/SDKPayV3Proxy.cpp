/*
 * Keeps a process-wide table from mode name to payment proxy, and supplies the default behaviour a
 * concrete proxy inherits. A proxy passes its mode to the constructor, is entered through Register
 * and is then looked up with P. Most of the base operations do nothing or return an empty string;
 * the buy-list form of ProductList does real work, reducing the list to ids and turning the text
 * answer back into entries.
 */
#include "sdk/pay/SDKPayV3Proxy.h"

#include "base/log/Log.h"
#include "base/text/Format.h"
#include "sdk/pay/PayLog.h"
#include "sdk/util/CommonUtil.h"

#include <map>

namespace ZUB {
namespace {

std::map<std::string, SDKPayV3Proxy*, std::less<>>& Proxies()
{
    // Built on the first call, so a proxy may register before this file's other statics exist. The
    // pointers are not owned: clearing the map deletes no proxy.
    static std::map<std::string, SDKPayV3Proxy*, std::less<>> proxies;
    return proxies;
}

} // namespace

SDKPayV3Proxy* SDKPayV3Proxy::P(const std::string& mode)
{
    const auto found = Proxies().find(mode);
    return found == Proxies().end() ? nullptr : found->second;
}

void SDKPayV3Proxy::ClearRegistry()
{
    Proxies().clear();
}

SDKPayV3Proxy::SDKPayV3Proxy(std::string mode) : m_Mode(std::move(mode)) {}

void SDKPayV3Proxy::Register(SDKPayV3Proxy* proxy)
{
    // The first proxy of a mode stays; try_emplace leaves the entry alone and a second one is only
    // logged. The pointer is dereferenced here, so it must not be null.
    if (!Proxies().try_emplace(proxy->Mode(), proxy).second) {
        LogError(Format("A pay proxy of the mode {0} is registered already.", proxy->Mode()));
    }
}

void SDKPayV3Proxy::Init(PayCallback /*callBack*/, const PayData& /*extension*/) {}

void SDKPayV3Proxy::ProductList(const std::vector<std::string>& /*products*/, PayCallback /*callBack*/,
                                const PayData& /*extension*/)
{}

void SDKPayV3Proxy::ProductList(const ZubProductList& productList, PayListCallback callBack, const PayData& extension)
{
    std::vector<std::string> ids;
    if (productList.InAppProductList) {
        ids = productList.InAppProductList->Keys();
    }
    // A missing in-app list logs a blank count, an empty one logs 0. In both cases the request
    // still goes out, with no ids.
    PayLog::Log(Format("Default get 3rd product list.count={0}",
                       productList.InAppProductList ? ToString(productList.InAppProductList->size()) : ""));
    PayLog::Log(Format("Default get 3rd product list.idCount={0}", ids.size()));
    // Virtual call: a proxy that overrides neither form never answers, since the base id form
    // drops the callback.
    ProductList(
        ids,
        [callBack](PayCode code, const std::string& message, const PayData& data) {
            PayLog::Log(Format("Finish default get 3rd product list.code={0} message={1}", EnumName(code), message));
            // Stays unset when the data is null, does not parse or is no array, whereas "[]" gives
            // an empty list. Items that are no objects are dropped, so [{...}, 5] yields one
            // entry. The code and message pass through unchanged either way.
            std::optional<PayEntries> list;
            if (!data.IsNull()) {
                if (const std::optional<Json> json = Json::TryParse(data.Text()); json && json->IsArray()) {
                    list.emplace();
                    for (const Json& item : json->AsArray()) {
                        if (item.IsObject()) {
                            list->push_back(MakeEntry(item));
                        }
                    }
                }
            }
            callBack(code, message, list);
        },
        extension);
}

void SDKPayV3Proxy::Buy(const BuyItemInfo& /*info*/, const std::string& /*orderID*/, PayCallback /*callBack*/,
                        const PayData& /*extension*/)
{}

void SDKPayV3Proxy::ConsumeProduct(const std::string& /*productID*/, const std::string& /*orderID*/,
                                   const PayData& /*extensions*/)
{}

void SDKPayV3Proxy::VerifySuccess(const std::string& /*productID*/, const std::string& /*orderID*/,
                                  const PayData& /*extensions*/)
{}

std::string SDKPayV3Proxy::CreatePayload(const BuyItemInfo& /*info*/, const std::string& /*jsonParam*/)
{
    return "";
}

std::string SDKPayV3Proxy::GetExtraParams()
{
    return "";
}

std::string SDKPayV3Proxy::GetCurrentProvider()
{
    return "";
}

std::string PayloadOf(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    std::string text;
    for (const auto& [name, value] : pairs) {
        // The separator goes before each pair but the first: {a,1} and {b,2} give "a=1&b=2" before
        // encoding. The order of the pairs is kept.
        text += (text.empty() ? "" : "&") + name + "=" + value;
    }
    return CommonUtil::EncodeBase64(text);
}

} // namespace ZUB
