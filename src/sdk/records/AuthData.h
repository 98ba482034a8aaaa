#pragma once

#include "sdk/records/AccountInfo.h"
#include "sdk/records/AntiAddictionInfo.h"
#include "sdk/records/SDKAuthChannelUserInfo.h"

#include <concepts>
#include <string>
#include <variant>
#include <vector>

namespace ZUB {

/// What an account operation or a log-in channel hands over with its answer: nothing, a text, or a record.
class AuthData
{
public:
    using Value = std::variant<std::monostate, std::string, SDKAuthChannelUserInfo, AccountInfo,
                               std::vector<ChannelAccount>, AntiAddictionInfo>;

    AuthData() = default;
    template <std::convertible_to<Value> T>
    AuthData(T value) : m_Value(std::move(value))
    {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(m_Value); }
    /// Null if it holds something else.
    template <class T>
    const T* As() const
    {
        return std::get_if<T>(&m_Value);
    }

    /// The text as it came, tokens and all; empty if it holds none.
    std::string Text() const;
    /// For logs: the text with its secrets masked.
    std::string ToString() const;

private:
    Value m_Value;
};

} // namespace ZUB
