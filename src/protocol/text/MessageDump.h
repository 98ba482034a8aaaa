#pragma once

#include "base/containers/OrderedMap.h"
#include "base/json/Json.h"
#include "protocol/IMessage.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace cspb {

/// What stands in a dump in place of a credential, be it set or not.
constexpr std::string_view kSecretMask = "***";

/// A message as the log shows it: every field in the order of the schema, enumerations as numbers, credentials masked.
Json ToJson(const IMessage& message);

/// Collects the fields of one message for ToJson.
class MessageDump
{
public:
    template <class T>
    void Add(const char* name, const T& field)
    {
        Fill(m_Object[name], field);
    }

    void AddSecret(const char* name);

private:
    friend Json ToJson(const IMessage& message);

    static void FillMessage(Json& target, const IMessage* message);

    template <class T>
    static void Fill(Json& target, const T& value)
    {
        if constexpr (std::is_enum_v<T>) {
            target = static_cast<int32_t>(value);
        } else {
            target = value;
        }
    }

    template <class T>
    static void Fill(Json& target, const Ptr<T>& message)
    {
        FillMessage(target, message.Get());
    }

    template <class T>
    static void Fill(Json& target, const std::vector<T>& list)
    {
        target = JsonArray(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            Fill(target.AsArray()[i], list[i]);
        }
    }

    template <class Key, class Value>
    static void Fill(Json& target, const OrderedMap<Key, Value>& pairs)
    {
        target = Json::Object();
        for (const auto& [key, value] : pairs) {
            Fill(target[Json(key).Text()], value);
        }
    }

    Json m_Object = Json::Object();
};

} // namespace cspb
