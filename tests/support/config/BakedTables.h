#pragma once

#include "support/engine/BakedContent.h"

#include <string>
#include <string_view>
#include <vector>

namespace test {

/// Content with tables, baked in-process, which every `I()` reads for as long as this lives. The sample constant
/// sets are always part of it, and a table without rows is there and empty.
///
///     BakedTables tables("table Queue: {1: {Typ: QueueType.Build}}");
class BakedTables : public BakedContent
{
public:
    /// Starts without rows, and unbaked; see `Write` and `Bake`.
    BakedTables();
    /// Bakes `yaml` as the file "test/tables.yaml", along with the named folders of the real content, and opens every
    /// bundle. Text keys are checked only if those folders hold texts. Throws the baker's errors.
    explicit BakedTables(std::string_view yaml, const std::vector<std::string>& realFolders = {});
    ~BakedTables();

    /// Also drops the tables and sets that were loaded.
    baker::BakeResult Bake() const;
};

} // namespace test
