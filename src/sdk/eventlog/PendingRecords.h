#pragma once

#include "sdk/request/Http2.h"

#include <vector>

/// The batch records that wait in the profile for the log collector, as a JSON array. Main thread: changes are written
/// in their order on one pool thread at a time, all that wait in one write, and at the latest when the engine shuts
/// down.
namespace ZUB::PendingRecords {

/// A record equal in every field to a stored one is not stored again.
void SaveLogInfoAsync(TextMap record);
void DeleteLogInfoAsync(std::vector<TextMap> batch);

/// With all changes so far. A file that cannot be read counts as empty.
std::vector<TextMap> Read();
/// Returns once all changes so far are on disk.
void Flush();

} // namespace ZUB::PendingRecords
