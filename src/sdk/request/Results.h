#pragma once

#include "base/json/Json.h"
#include "base/object/Callback.h"
#include "sdk/Fwd.h"

#include <string>
#include <utility>

// The shapes in which the SDK's services report.

namespace ZUB {

namespace Codes {
constexpr int CODE_SUCCEED = 2000;
constexpr int CODE_FAIL = 2001;
constexpr int CODE_TIMEOUT = 2007;
} // namespace Codes

/// The end of a request: success, code, message, data.
template <class T>
using OnZubFinish = Action<bool, int, const std::string&, const T&>;
/// The end of any other operation.
template <class T>
using OnZubSDKFinish = OnZubFinish<T>;
/// Makes a record of a JSON object, or of null if the answer was none.
template <class T>
using OnParse = Callback<T(const Json&)>;
template <class From, class To>
using OnConvert = Callback<To(const From&)>;
template <class T>
using OnChange = Action<const T&>;

/// The answer to a query.
template <class T>
struct Reply
{
    bool Replied = false;
    int ErrorCode = 0;
    std::string ErrorMsg;
    T Data{};

    Reply& SetData(T data)
    {
        Data = std::move(data);
        return *this;
    }
};

template <class CodeType, class T>
struct Result
{
    CodeType Code{};
    std::string Message;
    T Data{};
};

} // namespace ZUB
