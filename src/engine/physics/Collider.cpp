/*
 * Keeps the list of enabled colliders and turns the contact that a shape finds into a hit with its
 * target and point.
 */
#include "engine/physics/Collider.h"

#include "engine/scene/EnabledList.h"

namespace engine {

const std::vector<Collider*>& Collider::All()
{
    return EnabledList<Collider>();
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance)
{
    const std::optional<Contact> contact = Intersect(ray);
    // Written as a negation so that a distance that is not a number is refused as well.
    if (!contact || !(contact->Distance <= maxDistance)) {
        return std::nullopt;
    }
    return RaycastHit{this, ray.GetPoint(contact->Distance), contact->Normal, contact->Distance};
}

void Collider::OnEnable()
{
    EnabledList<Collider>().push_back(this);
}

void Collider::OnDisable()
{
    std::erase(EnabledList<Collider>(), this);
}

} // namespace engine
