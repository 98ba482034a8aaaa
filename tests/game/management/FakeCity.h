/*
 * Holds a small city in three public containers and answers CityQuery from them while the object
 * is alive. Tests fill the containers directly or through Add, and each query reads them at the
 * moment of the call and returns copies, so a record changed between two calls shows in the next
 * answer.
 */
#pragma once

#include "game/management/CityQuery.h"

#include <map>

namespace Q7::ScriptGame {

/// A city of plain records, installed for as long as it lives.
class FakeCity final : public ICityQuery
{
public:
    // CityQuery gets the address of this very object, which is why copying is deleted: a copy's
    // destructor would uninstall the original as well.
    FakeCity() { CityQuery::Install(this); }
    FakeCity(const FakeCity&) = delete;
    FakeCity& operator=(const FakeCity&) = delete;
    ~FakeCity() override { CityQuery::Install(nullptr); }

    void Add(std::int64_t id, std::int32_t cfgId, std::int32_t level) { Buildings.push_back({id, cfgId, level}); }

    std::vector<CityBuildingInfo> BuildingsOfType(std::int32_t cfgId) const override
    {
        std::vector<CityBuildingInfo> found;
        for (const CityBuildingInfo& building : Buildings) {
            if (building.CfgId == cfgId) {
                found.push_back(building);
            }
        }
        return found;
    }

    // Ids are not checked for duplicates in Add; of two records with the same id, the one added
    // first is returned.
    std::optional<CityBuildingInfo> Building(std::int64_t unitId) const override
    {
        for (const CityBuildingInfo& building : Buildings) {
            if (building.Id == unitId) {
                return building;
            }
        }
        return std::nullopt;
    }

    std::vector<std::int32_t> QueueStates(std::int32_t queueType) const override
    {
        const auto found = Queues.find(queueType);
        return found == Queues.end() ? std::vector<std::int32_t>() : found->second;
    }

    // An unknown worker gives 0, so a worker stored with 0 cannot be told from one that was never
    // stored.
    std::int32_t WorkerCfgId(std::int64_t workerId) const override
    {
        const auto found = Workers.find(workerId);
        return found == Workers.end() ? 0 : found->second;
    }

    std::vector<CityBuildingInfo> Buildings;
    std::map<std::int32_t, std::vector<std::int32_t>> Queues;
    std::map<std::int64_t, std::int32_t> Workers;
};

} // namespace Q7::ScriptGame
