/*
 * Runs stories as chains of plots: each story in `city.Journey.Stories` remembers the plot it has
 * reached, and the client gets that plot as a page of options. `Begin` puts a story at its first
 * plot. `OnChoose` checks the player's option, charges its delivery if it has one, reports the
 * outcome and either moves the story on or ends it. A next plot of 0 marks the end throughout.
 */
#include "sandbox/city/rules/Stories.h"

#include "config/tables/story.h"
#include "config/tables/traces.h"
#include "protocol/messages/common.h"
#include "protocol/messages/story.h"
#include "sandbox/city/rules/Effects.h"

namespace sandbox::stories {
namespace {

/// The first of a group's candidates: the sandbox leaves nothing to chance.
template <class Row>
Ptr<Row> FirstOfGroup(const City& city, int group)
{
    // Group 0 means that the option names no group, so it finds nothing even if a row has 0 as its
    // group.
    return city.Rows<Row>().FindOne([group](const auto& row) { return group != 0 && row->GroupID == group; });
}

Ptr<XCfg::Delivery> DeliveryOf(const City& city, const XCfg::StoryPlotOption& option)
{
    const bool delivers = option.Type == city.Set<XCfg::StoryPlotOptionType>().Deliver();
    return delivers ? FirstOfGroup<XCfg::Delivery>(city, option.ExternalGameGroupID) : nullptr;
}

Ptr<cspb::Polt> Page(const City& city, int plot)
{
    const auto page = New<cspb::Polt>();
    page->cfgID = plot;
    for (const int id : city.Rows<XCfg::StoryPlot>().Get(plot)->Options) {
        const auto& option = page->options.emplace_back(New<cspb::PoltOption>());
        option->cfgID = id;
        // Both the page and `OnChoose` look the delivery up through `DeliveryOf`, so the one shown
        // is the one that is charged.
        if (const auto delivery = DeliveryOf(city, *city.Rows<XCfg::StoryPlotOption>().Get(id))) {
            option->externalGameID = delivery->Id;
        }
    }
    return page;
}

void Send(const City& city, const std::vector<Story>& stories)
{
    cspb::StoryNtf notice;
    for (const Story& story : stories) {
        const auto& info = notice.stories.emplace_back(New<cspb::Story>());
        info->id = story.Id;
        info->cfgID = story.FirstPlot;
        info->curPolt = Page(city, story.Plot);
    }
    city.Send(notice);
}

void SendOutcome(const City& city, const cspb::StoryChoiceOptionReq& request,
                 const std::vector<XCfg::PlayerEffectArg>& effects, int nextPlot)
{
    cspb::StoryChoiceOptionNtf outcome;
    outcome.storyID = request.storyID;
    outcome.optionID = request.optionID;
    outcome.isFail = request.isFail;
    outcome.isEnd = nextPlot == 0;
    outcome.curPolt = outcome.isEnd ? nullptr : Page(city, nextPlot);
    for (const XCfg::PlayerEffectArg& effect : effects) {
        const auto& info = outcome.effects.emplace_back(New<cspb::PlayerEffect>());
        info->effectType = effect.EffectType;
        info->id = effect.Id;
        info->val = effect.Val;
        info->dur = effect.Dur;
    }
    city.Send(outcome);
}

// Takes the story by value: the caller passes an element of `Journey.Stories`, and the erase would
// leave a reference to it dangling before its first plot is counted and its id sent.
void End(City& city, Story story)
{
    EraseById(city.Journey.Stories, story.Id);
    city.Count(city.Set<XCfg::TraceName>().TraceStoryFinishTimes(), 1, story.FirstPlot);
    cspb::StoryDelNtf removed;
    removed.storyIDs = {story.Id};
    city.Send(removed);
}

} // namespace

int64_t Begin(City& city, int firstPlot)
{
    // The first plot doubles as the story's id, so a story begun again replaces its earlier run
    // instead of standing beside it under the same id.
    EraseById(city.Journey.Stories, firstPlot);
    Send(city, {city.Journey.Stories.emplace_back(Story{firstPlot, firstPlot, firstPlot})});
    return firstPlot;
}

void SendAll(const City& city)
{
    Send(city, city.Journey.Stories);
}

void OnChoose(City& city, const cspb::StoryChoiceOptionReq& request)
{
    Story* story = FindById(city.Journey.Stories, request.storyID);
    // The option must belong to the plot that the story has reached, so a late answer to an
    // earlier page is refused.
    if (!story || !std::ranges::count(city.Rows<XCfg::StoryPlot>().Get(story->Plot)->Options, request.optionID)) {
        city.Refuse(Refusal::NotPossible);
        return;
    }
    const Ptr<XCfg::StoryPlotOption> option = city.Rows<XCfg::StoryPlotOption>().Get(request.optionID);
    if (const auto delivery = DeliveryOf(city, *option)) {
        // Payment comes before any change to the story: if it fails, the plot stays and the player
        // can choose again.
        if (!city.Pay(delivery->Cost)) {
            return;
        }
        city.Count(city.Set<XCfg::TraceName>().TraceDeliveryTimes(), 1, delivery->Id);
    }
    const auto result = FirstOfGroup<XCfg::StoryEffect>(city, request.isFail ? option->Effects2 : option->Effects1);
    const std::vector<XCfg::PlayerEffectArg> consequences =
        result ? result->Args : std::vector<XCfg::PlayerEffectArg>();
    const auto& sequels = request.isFail ? option->NextPlotID2 : option->NextPlotID1;
    // Only the first sequel counts, and an option without sequels ends the story.
    story->Plot = sequels.empty() ? 0 : sequels.front().PlotCfgID;

    SendOutcome(city, request, consequences, story->Plot);
    if (story->Plot == 0) {
        End(city, *story);
    } else {
        Send(city, {*story});
    }
    // The effects run last, when `story` is no longer needed: a pointer into the vector would not
    // outlive a change to the list of stories.
    effects::Apply(city, consequences);
}

} // namespace sandbox::stories
