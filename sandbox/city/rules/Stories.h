#pragma once

#include "protocol/messages/Fwd.h"
#include "sandbox/city/City.h"

/// Stories in which the player chooses how things go on.
namespace sandbox::stories {

/// Returns the story's id, which is that of its first plot: the guides compare the two.
int64_t Begin(City& city, int firstPlot);

void SendAll(const City& city);
void OnChoose(City& city, const cspb::StoryChoiceOptionReq& request);

} // namespace sandbox::stories
