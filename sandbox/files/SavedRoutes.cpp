/*
 * Ties the saving of a file to the answers of HTTP routes and to the ticks of the game host.
 */
#include "sandbox/files/SavedRoutes.h"

#include "sandbox/Sandbox.h"
#include "sandbox/files/SavedFile.h"
#include "sandbox/game/GameHost.h"
#include "sandbox/http/HttpMessages.h"

#include <utility>

namespace sandbox {

void RetryAtEachTick(Sandbox& sandbox, SavedFile& file)
{
    // The tick keeps both references, so neither object may go while the game host still ticks.
    sandbox.Game().OnTick([&sandbox, &file] { sandbox.Http().Run([&file] { file.Retry(); }); });
}

HttpHost::Handler AnswerOnceSaved(std::function<bool()> save, int code, std::string message, HttpHost::Handler route)
{
    return
        [save = std::move(save), code, message = std::move(message), route = std::move(route)](const Request& request) {
            // The route runs first, as `save` has to see its change. A refusal undoes nothing.
            Response response = route(request);
            if (save()) {
                return response;
            }
            Response refused = Response::Code(code, message);
            refused.Status = 503;
            return refused;
        };
}

} // namespace sandbox
