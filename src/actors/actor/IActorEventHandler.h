#pragma once

namespace Q7::ScriptCore {

class QELActor;

/// What every handler of an actor's events derives from. Handlers are objects, held by `Ref` and told apart by
/// identity.
class IActorEventHandler
{
public:
    virtual ~IActorEventHandler() = default;
};

/// Hears that an actor is about to release its model.
class IActorPreUnloadEventHandler : public IActorEventHandler
{
public:
    virtual void OnActorPreUnload(QELActor& actor) = 0;
};

} // namespace Q7::ScriptCore
