/*
 * Keeps a channel for each path and property that a clip has driven, and writes the blended values
 * to the nodes. Show first lets each curve put its sample in Wanted, then goes through the
 * channels once to write them. BeginFade must come before the first Show of a fade, since Show
 * blends from the FadeStart that it stores.
 */
#include "engine/animation/Pose.h"

#include "engine/animation/AnimationClip.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

Vector4 Blend(NodeProperty property, Vector4 from, Vector4 to, float weight)
{
    // A flag cannot be blended, so it takes the new value at once.
    if (weight >= 1 || property == NodeProperty::Active) {
        return to;
    }
    // Blending the angles themselves could turn the long way: halfway from 350 to 10 degrees would
    // be 180, where Slerp passes through 0.
    if (property == NodeProperty::Rotation) {
        return Vector4(
            Quaternion::Slerp(Quaternion::Euler(from.XYZ()), Quaternion::Euler(to.XYZ()), weight).EulerAngles());
    }
    return Vector4::Lerp(from, to, weight);
}

} // namespace

void Pose::BeginFade()
{
    // Channels that are not driven are read too, since the new clip may take them up again and
    // would otherwise fade from an old value.
    for (Channel& channel : m_Channels) {
        if (channel.Target) {
            channel.FadeStart = ReadProperty(*channel.Target, channel.Property);
        }
    }
}

void Pose::Show(Node& root, const AnimationClip* clip, float time, float weight)
{
    for (std::size_t i = 0; clip && i < clip->Curves.size(); ++i) {
        if (Channel* channel = Drive(root, clip->Curves[i])) {
            channel->Wanted = clip->Curves[i].Sample(time);
        }
    }
    // By index: switching a node on runs its components, which may start another clip.
    for (std::size_t i = 0; i < m_Channels.size(); ++i) {
        Channel& channel = m_Channels[i];
        // Taking the value out leaves the channel unwanted next time, unless the clip shown then
        // has a curve for it.
        const std::optional<Vector4> wanted = std::exchange(channel.Wanted, std::nullopt);
        if (channel.Driven && channel.Target) {
            // A channel that the clip lacks moves towards Rest during the fade, is written there
            // once at full weight, and is then let go. This is settled before the write, which may
            // add channels and so leave the reference dangling.
            channel.Driven = wanted || weight < 1;
            WriteProperty(*channel.Target, channel.Property,
                          Blend(channel.Property, channel.FadeStart, wanted.value_or(channel.Rest), weight));
        }
    }
}

void Pose::Release()
{
    for (Channel& channel : m_Channels) {
        channel.Driven = false;
    }
}

Pose::Channel* Pose::Drive(Node& root, const KeyedCurve& curve)
{
    auto channel = std::ranges::find_if(
        m_Channels, [&](const Channel& known) { return known.Property == curve.Property && known.Path == curve.Path; });
    if (channel == m_Channels.end()) {
        channel = m_Channels.insert(channel, {curve.Path, curve.Property});
    }
    if (!channel->Target) {
        channel->Target = curve.FindTarget(root);
        if (!channel->Target) {
            return nullptr;
        }
        // Rest is read only when the target is found, before any write to it, and so survives
        // later clips and Release. If the node is gone, the path is looked up again and Rest read
        // anew.
        channel->Rest = channel->FadeStart = ReadProperty(*channel->Target, curve.Property);
    }
    // The pointer returned is good only until the next channel is inserted.
    channel->Driven = true;
    return &*channel;
}

} // namespace engine
