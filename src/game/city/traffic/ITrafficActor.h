#pragma once

#include "base/math/Vector3.h"
#include "base/object/Object.h"
#include "game/Fwd.h"
#include "game/city/traffic/TrafficScene.h"

#include <vector>

namespace Q7::ScriptGame::City {

/// A mover whose path ahead the traffic display draws as a row of marks, with an effect at its end when it wants one.
/// Implementers are objects, so that the display holds them weakly.
class ITrafficActor : public base::Object
{
public:
    /// The whole path, or none.
    virtual const std::vector<Vector3>* TrafficPoints() const = 0;
    /// The next point; those before it lie behind the mover.
    virtual int CurTrafficIndex() const = 0;
    virtual bool ShowEndPoint() const = 0;
    virtual bool IsActorActive() const = 0;
    virtual Vector3 GetPos() const = 0;
    virtual bool IsShow() const = 0;
    virtual TrafficScene GetTrafficScene() const = 0;
};

} // namespace Q7::ScriptGame::City
