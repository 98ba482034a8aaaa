#pragma once

#include "protocol/messages/Fwd.h"
#include "sandbox/city/City.h"

/// What the buildings and the decrees add to the city's properties, and what each worker's kind adds to the worker's.
namespace sandbox::buffs {

/// The sum of the city's own flat buffs on one member of `BuffProperty`; the workers' buffs are not in it.
int64_t Total(const City& city, int property);
void Grant(City& city, int kind, int64_t value, int64_t duration);

void SendAll(const City& city);
void Tick(City& city);

} // namespace sandbox::buffs
