/*
 * Keeps two lists in the city's journey, the function types that are open and those the player has
 * been shown, and tells the client about them. `SendAll` sends both lists whole, while `Tick`
 * sends just the types that have come due since the last check. Both rely on `OpenThoseDue`, which
 * records what it opens, so a type is reported as new once.
 */
#include "sandbox/city/rules/Functions.h"

#include "config/tables/guide.h"
#include "protocol/messages/player.h"
#include "sandbox/city/rules/Quests.h"

namespace sandbox::functions {
namespace {

/// A row without a trace needs nothing; one with a trace needs it to have happened, for the values of its filters.
bool IsDue(const City& city, const XCfg::FunctionOpen& row)
{
    std::vector<int64_t> filter;
    for (const Cfg::CmpExpression& comparison : row.Trace.Filters) {
        filter.push_back(comparison.Value);
    }
    return row.Trace.Name == 0 || quests::Measure(city, row.Trace.Name, filter) > 0;
}

std::vector<int> OpenThoseDue(City& city)
{
    std::vector<int> opened;
    for (const Ptr<XCfg::FunctionOpen>& row : city.Rows<XCfg::FunctionOpen>().All()) {
        // The list grows within this loop, so a second row of the same type finds it open already
        // and adds nothing.
        if (!std::ranges::count(city.Journey.OpenFunctions, row->Typ) && IsDue(city, *row)) {
            city.Journey.OpenFunctions.push_back(row->Typ);
            opened.push_back(row->Typ);
        }
    }
    return opened;
}

} // namespace

// A type with a row stays closed until `OpenThoseDue` has recorded it, even if its condition
// already holds.
bool IsOpen(const City& city, int type)
{
    return std::ranges::count(city.Journey.OpenFunctions, type) ||
           !city.Rows<XCfg::FunctionOpen>().FindOne([type](const auto& row) { return row->Typ == type; });
}

void SendAll(City& city)
{
    // What is open on arrival needs no fanfare.
    for (const int type : OpenThoseDue(city)) {
        city.Journey.ShownFunctions.push_back(type);
    }
    cspb::FunctionOpenNtf notice;
    notice.isAllData = true;
    notice.openedList = city.Journey.OpenFunctions;
    notice.showedList = city.Journey.ShownFunctions;
    city.Send(notice);
}

void OnShown(City& city, const cspb::FunctionOpenShowReq& request)
{
    if (!std::ranges::count(city.Journey.ShownFunctions, request.funcType)) {
        city.Journey.ShownFunctions.push_back(request.funcType);
    }
}

void Tick(City& city)
{
    cspb::FunctionOpenNtf notice;
    notice.openedList = OpenThoseDue(city);
    if (!notice.openedList.empty()) {
        city.Send(notice);
    }
}

} // namespace sandbox::functions
