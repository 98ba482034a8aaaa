/*
 * Keeps one table from id to type and another from name to id, both filled by RegisterType. Making
 * a message from a name therefore takes two steps: MsgName2ID, then InstantiateMsg, which calls
 * the type's own Create.
 */
#include "protocol/registry/PType.h"

#include "base/object/CallbackList.h"
#include "base/object/Immortal.h"
#include "protocol/IMessage.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace cspb {
namespace {

struct Tables
{
    std::unordered_map<uint32_t, const MessageType*> ById;
    // The keys are views of each type's Name, so that text must outlive the table.
    std::unordered_map<std::string_view, uint32_t> IdByName;
};

Tables& Registry()
{
    return Immortal<Tables>();
}

} // namespace

void PType::RegisterType(const MessageType& type)
{
    // An id that is already taken keeps its first holder. The same type registered again therefore
    // passes the check, while a clash throws before the name is entered and leaves both tables as
    // they were.
    const MessageType* holder = Registry().ById.try_emplace(type.Id, &type).first->second;
    if (holder != &type) {
        throw std::logic_error(fmt::format("{} and {} have the same message id", holder->FullName, type.FullName));
    }
    Registry().IdByName.try_emplace(type.Name, type.Id);
}

uint32_t PType::MsgName2ID(std::string_view name)
{
    const auto found = Registry().IdByName.find(name);
    if (found == Registry().IdByName.end()) {
        throw std::out_of_range(fmt::format("no message is registered under the name {}", name));
    }
    return found->second;
}

Ptr<IMessage> PType::InstantiateMsg(uint32_t id)
{
    const auto found = Registry().ById.find(id);
    if (found == Registry().ById.end()) {
        throw std::out_of_range(fmt::format("no message is registered under the id {}", id));
    }
    return found->second->Create();
}

std::vector<const MessageType*> PType::RegisteredTypes()
{
    std::vector<const MessageType*> types;
    for (const auto& [id, type] : Registry().ById) {
        types.push_back(type);
    }
    // The map yields its entries in no fixed order.
    std::ranges::sort(types, {}, &MessageType::Name);
    return types;
}

CallbackList<int32_t, std::string_view>& PType::OnMessageGotErrorCode()
{
    static CallbackList<int32_t, std::string_view> subscribers;
    return subscribers;
}

} // namespace cspb
