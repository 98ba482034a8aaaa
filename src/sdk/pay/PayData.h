#pragma once

#include "base/json/Json.h"
#include "engine/java/JavaObject.h"
#include "sdk/Fwd.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ZUB {

/// What a purchase callback hands on as its data: a JSON value (a text, a record, a list of records) or an object of
/// the Java side, such as a store's purchase. Null and the empty text are apart: an answer without data is null.
class PayData
{
public:
    PayData() = default;
    PayData(std::nullptr_t) {}
    PayData(Json value) : m_Value(std::move(value)) {}
    PayData(const char* text) : m_Value(Json(text)) {}
    PayData(std::string text) : m_Value(Json(std::move(text))) {}
    PayData(JavaObject object) : m_Value(std::move(object)) {}

    static PayData Empty() { return PayData(std::string()); }

    bool IsNull() const;
    /// None for an object of the Java side.
    const Json* AsJson() const { return std::get_if<Json>(&m_Value); }
    const JavaObject* AsJava() const { return std::get_if<JavaObject>(&m_Value); }
    bool IsText() const { return AsJson() && AsJson()->IsString(); }

    /// A text as it is, null as "", other JSON compact, and a Java object as its toString() or else its class.
    std::string Text() const;
    /// The value as JSON: a text that holds JSON is parsed; a Java object becomes its text form.
    Json ToJson() const;

private:
    std::variant<Json, JavaObject> m_Value;
};

/// One product of a buy list. The lists that hold it share it, so that what the store adds to it reaches them all.
using PayEntry = std::shared_ptr<Json>;
using PayEntries = std::vector<PayEntry>;

PayEntry MakeEntry(Json object);
/// A copy of the entries as one JSON array.
Json ToJson(const PayEntries& entries);

} // namespace ZUB
