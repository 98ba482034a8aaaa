/*
 * Renders the board's data as one line: the tab as its number, each pointer as set or not.
 */
#include "game/management/msgboard/MsgBoardTypes.h"

#include "base/text/Format.h"

namespace Q7::ScriptGame {

std::string MsgBoardData::ToString() const
{
    return Format("tabIndex:{0} workerComments:{1} workerDelegations:{2}", static_cast<int>(tabIndex),
                  workerComments ? "True" : "False", workerDelegations ? "True" : "False");
}

} // namespace Q7::ScriptGame
