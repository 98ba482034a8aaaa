/*
 * Turns an animated node model into a prefab whose animation is stored as a table of vertex
 * positions and normals. ModelBake flattens the model into an indexed list of parts, collects the
 * distinct clips of the controller, poses the parts at each sampled frame and gathers the results
 * as rows. The rows become a float texture, while the clip ranges, states and bone poses go into
 * the animation data of the wrapper component. The steps share their results through members and
 * append to them, so they must run in the order that Run gives, once per object. Bones driven by
 * the CPU, and what hangs below them, stay real nodes and are left out of the vertex rows.
 */
#include "animbaker/BakedModelKind.h"

#include "actors/animation/AnimatorWrapper.h"
#include "actors/animation/BakedAnimationData.h"
#include "baker/BakeContext.h"
#include "baker/Catalog.h"
#include "baker/convert/NodeTree.h"
#include "baker/convert/ValueConverter.h"
#include "baker/source/BakeError.h"
#include "base/math/Matrix4x4.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Template.h"
#include "engine/reflect/DataReader.h"
#include "engine/reflect/DataWriter.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace animbaker {

using namespace engine;
using namespace Q7::ScriptCore;
using baker::Source;

namespace {

/// One node of the source model, at rest.
struct Part
{
    std::string Name;
    // Index into the same list, or -1 for a root. A parent must stand before its children, as
    // PoseAt and Tree go through the list once and look up the parent's result.
    int Parent = -1;
    bool Active = true;
    Vector3 Position;
    Quaternion Rotation;
    Vector3 Scale = Vector3::One;
    // Null for a part that draws nothing, such as a pure joint.
    Ptr<Mesh> Shape;
    /// Below a CPU-driven bone: copied as it is, and left out of the frame data.
    bool Kept = false;
    // Points into the node list of m_Source, so that list must stay unchanged as long as the parts
    // are used.
    const Data* Stored = nullptr;
};

/// The parts in model space at one moment.
struct Posed
{
    // The four lists run parallel to the parts: entry i belongs to part i.
    std::vector<Matrix4x4> Transform;
    // Rotation and scale are carried beside the matrix, so that a bone's pose can be stored
    // without taking the matrix apart.
    std::vector<Quaternion> Rotation;
    std::vector<Vector3> Scale;
    // True only when the part and its whole chain of parents are active.
    std::vector<bool> Shown;
};

/// Reads the stored form without references to other assets.
class PlainReader final : public DataReader
{};

// Gives back the fallback that was passed in when the node has no such entry, so optional fields
// need no check at the call.
template <class T>
T Read(const Data* data, T value)
{
    if (data != nullptr) {
        PlainReader().ReadValue(kValueType<T>, &value, *data);
    }
    return value;
}

/// A clip's curves by the part that they move.
struct BoundCurve
{
    int Part;
    const KeyedCurve* Curve;
};

class ModelBake
{
public:
    // Both arguments are held by reference and must outlive the bake.
    ModelBake(const Source& description, baker::BakeContext& context) : m_Description(description), m_Context(context)
    {}

    Data Run(const std::string& rootName);

private:
    void ReadModel();
    void ReadController();
    int FindPart(const std::string& path) const;
    Posed PoseAt(const AnimationClip* clip, float time) const;
    void SampleClips();
    void WriteTexture();
    Ptr<BakedAnimationData> DescribeAnimations() const;
    Data Tree(const std::string& rootName) const;

    const Source& m_Description;
    baker::BakeContext& m_Context;
    Data m_Source;
    std::vector<Part> m_Parts;
    // Indices into m_Parts in the order of the description's bones; each frame's bone samples and
    // the bone names follow this order.
    std::vector<int> m_BoneParts;
    Ptr<AnimatorController> m_Controller;
    // Distinct clips in the order of first use. A null entry stands for the rest pose of states
    // without a clip.
    std::vector<const AnimationClip*> m_Clips;
    // One entry per controller state: the index of its clip in m_Clips.
    std::vector<int> m_ClipOfState;
    float m_Fps = 30;

    // What the sampling gives.
    Ptr<Mesh> m_Mesh;
    // First row and number of rows of each clip, parallel to m_Clips.
    std::vector<int> m_ClipStart;
    std::vector<int> m_ClipFrames;
    std::vector<std::vector<Vector3>> m_Positions; ///< Per row, per vertex.
    std::vector<std::vector<Vector3>> m_Normals;
    // Encloses the vertices of every row of every clip, as one box serves to pack them all.
    Bounds m_Bounds;
    Ptr<Texture2D> m_Texture;
    // Bone samples lie frame by frame, and bone by bone within a frame: with 2 bones, row 5 holds
    // entries 10 and 11.
    std::vector<Vector3> m_BoneTranslations;
    std::vector<Quaternion> m_BoneRotations;
    std::vector<Vector3> m_BoneScalings;
};

// Fills m_Parts from the converted model, then resolves the bones by path and marks what they
// carry. The marking needs the full list of parts, so it comes last.
void ModelBake::ReadModel()
{
    const baker::AssetEntry& model = m_Context.Consult(m_Description["Model"], typeid(Template));
    m_Source = baker::ConvertNodeTree(model.Name(), model.Description, m_Context);
    for (const Data& node : m_Source.At("Nodes").AsList()) {
        Part& part = m_Parts.emplace_back();
        part.Stored = &node;
        part.Name = node.At("Name").AsText();
        part.Parent = node.Find("Parent") != nullptr ? static_cast<int>(node.At("Parent").AsInteger()) : -1;
        part.Active = Read(node.Find("Active"), true);
        part.Position = Read(node.Find("Position"), Vector3());
        part.Rotation = Read(node.Find("Rotation"), Quaternion::Identity);
        part.Scale = Read(node.Find("Scale"), Vector3::One);
        for (const Data& component : node.At("Components").AsList()) {
            // A component is stored as a pair of its type name and its fields.
            const Data::List& pair = component.AsList();
            const Data* mesh = pair.at(1).Find("Mesh");
            if (pair.at(0).AsText() != "MeshRenderer" || mesh == nullptr) {
                continue;
            }
            // A shape stored in place is a list of type name and fields. Anything else is refused,
            // since its vertices could not be read here.
            if (mesh->GetKind() != Data::Kind::List) {
                m_Description["Model"].Fail("a baked model's parts must be made of shapes");
            }
            part.Shape = New<Mesh>();
            PlainReader().ReadFields(*part.Shape, mesh->AsList().at(1));
            part.Shape->OnLoaded();
        }
    }
    for (const Source& bone : m_Description["Bones"].OneOrMany()) {
        const int index = FindPart(bone.Text());
        // FindPart gives -1 for an unknown path and 0 for the root. The root is refused too,
        // because it would take the whole model out of the vertex rows.
        if (index <= 0) {
            bone.Fail("the model has no part " + bone.Text() + " below its root");
        }
        m_BoneParts.push_back(index);
    }
    for (std::size_t i = 0; i < m_Parts.size(); ++i) {
        // Climbs from the part towards the root and marks it if it meets a bone on the way, itself
        // included. With a bone Hand that has a child Sword, both are kept. The climb can stop
        // before index 0, as no bone is the root.
        for (int up = static_cast<int>(i); up > 0; up = m_Parts[up].Parent) {
            m_Parts[i].Kept = m_Parts[i].Kept || std::ranges::find(m_BoneParts, up) != m_BoneParts.end();
        }
    }
}

// Reads the controller and reduces its states to the clips they use, so that a clip shared by
// several states is sampled once. States with clips A, B, A give m_Clips {A, B} and m_ClipOfState
// {0, 1, 0}.
void ModelBake::ReadController()
{
    const baker::AssetEntry& entry = m_Context.Consult(m_Description["Controller"], typeid(AnimatorController));
    const TypeInfo& type = TypeRegistry::Get(typeid(AnimatorController));
    const Data fields = baker::ValueConverter(m_Context).ConvertFields(type, entry.Description);
    m_Controller = New<AnimatorController>();
    PlainReader().ReadFields(*m_Controller, fields);
    if (const std::string fault = m_Controller->FindFault(); !fault.empty()) {
        m_Description["Controller"].Fail(fault);
    }
    if (m_Controller->States.empty()) {
        m_Description["Controller"].Fail("the controller has no state");
    }
    for (const AnimatorState& state : m_Controller->States) {
        const AnimationClip* clip = state.Clip.Get();
        const auto known = std::ranges::find(m_Clips, clip);
        // For a new clip this distance equals the present size, which is the index that the push
        // below fills. It must be taken before the push, which may invalidate the iterator.
        m_ClipOfState.push_back(static_cast<int>(known - m_Clips.begin()));
        if (known == m_Clips.end()) {
            m_Clips.push_back(clip);
        }
    }
}

// Walks the path name by name from the root at index 0, whose own name is not part of the path. An
// empty path gives the root, a missing name gives -1, and among siblings of the same name the
// first one wins.
int ModelBake::FindPart(const std::string& path) const
{
    int at = 0;
    std::size_t begin = 0;
    while (begin < path.size()) {
        // Without a further slash, find gives npos and the minimum turns it into the end of the
        // path. The next begin then lies past the end and stops the loop.
        const std::size_t end = std::min(path.find('/', begin), path.size());
        const std::string name = path.substr(begin, end - begin);
        int found = -1;
        for (std::size_t i = 0; i < m_Parts.size() && found < 0; ++i) {
            if (m_Parts[i].Parent == at && m_Parts[i].Name == name) {
                found = static_cast<int>(i);
            }
        }
        if (found < 0) {
            return -1;
        }
        at = found;
        begin = end + 1;
    }
    return at;
}

// Starts from a copy of the rest pose, so whatever the clip does not animate keeps its rest value;
// a null clip gives the rest pose itself. The local poses are then chained into model space.
Posed ModelBake::PoseAt(const AnimationClip* clip, float time) const
{
    std::vector<Part> pose = m_Parts;
    if (clip != nullptr) {
        for (const KeyedCurve& curve : clip->Curves) {
            const int index = FindPart(curve.Path);
            // A curve for a part that this model lacks is passed over, so one clip can serve
            // models with different parts.
            if (index < 0) {
                continue;
            }
            const Vector4 value = curve.Sample(time);
            Part& part = pose[index];
            switch (curve.Property) {
            case NodeProperty::Position:
                part.Position = Vector3(value.x, value.y, value.z);
                break;
            case NodeProperty::Rotation:
                // Rotation curves hold Euler angles, not the components of a quaternion.
                part.Rotation = Quaternion::Euler(value.x, value.y, value.z);
                break;
            case NodeProperty::Scale:
                part.Scale = Vector3(value.x, value.y, value.z);
                break;
            case NodeProperty::Active:
                // The curve value is a number, so 0.5 is the limit between hidden and shown.
                part.Active = value.x >= 0.5f;
                break;
            default:
                break;
            }
        }
    }
    Posed posed;
    for (const Part& part : pose) {
        const Matrix4x4 local = Matrix4x4::TRS(part.Position, part.Rotation, part.Scale);
        const bool root = part.Parent < 0;
        // Reads the parent's finished entry, which exists only because parents come first in the
        // list.
        posed.Transform.push_back(root ? local : posed.Transform[part.Parent] * local);
        posed.Rotation.push_back(root ? part.Rotation : posed.Rotation[part.Parent] * part.Rotation);
        // Scales multiply axis by axis down the chain, without regard to the rotations in between.
        posed.Scale.push_back(root ? part.Scale : Vector3::Scale(posed.Scale[part.Parent], part.Scale));
        posed.Shown.push_back(part.Active && (root || posed.Shown[part.Parent]));
    }
    return posed;
}

// Joins the shapes into one vertex list, then adds one row of positions and normals per sampled
// frame. The vertex order is fixed before the first clip and holds for each row, so a column of
// the later texture means the same vertex throughout.
void ModelBake::SampleClips()
{
    std::vector<Vector3> restVertices;
    std::vector<Color32> colors;
    std::vector<std::uint32_t> triangles;
    std::vector<int> partOfVertex;
    std::vector<int> localOfVertex;
    for (std::size_t i = 0; i < m_Parts.size(); ++i) {
        const Part& part = m_Parts[i];
        // Kept parts are written as nodes of their own by Tree and would be drawn twice if they
        // were in the rows as well.
        if (!part.Shape || part.Kept) {
            continue;
        }
        // Shifts a part's indices behind the vertices already gathered: after a part of 24
        // vertices, index 0 of the next becomes 24.
        const auto base = static_cast<std::uint32_t>(restVertices.size());
        for (int v = 0; v < part.Shape->VertexCount(); ++v) {
            restVertices.push_back(part.Shape->Vertices()[v]);
            // Parts without colours get white, so that the colour list stays as long as the vertex
            // list.
            colors.push_back(part.Shape->Colors().empty() ? Color32(255, 255, 255, 255) : part.Shape->Colors()[v]);
            partOfVertex.push_back(static_cast<int>(i));
            localOfVertex.push_back(v);
        }
        // Submeshes are merged into a single triangle list, as the baked body is drawn with one
        // material.
        for (int sub = 0; sub < part.Shape->SubMeshCount(); ++sub) {
            for (const std::uint32_t index : part.Shape->Triangles(sub)) {
                triangles.push_back(base + index);
            }
        }
    }
    if (restVertices.empty()) {
        m_Description["Model"].Fail("the model has no shapes to bake");
    }
    // Each part's own normals, once; a part with none gets them from its triangles.
    std::map<int, std::vector<Vector3>> normalsOfPart;
    for (std::size_t i = 0; i < m_Parts.size(); ++i) {
        if (m_Parts[i].Shape && !m_Parts[i].Kept) {
            if (m_Parts[i].Shape->Normals().empty()) {
                m_Parts[i].Shape->RecalculateNormals();
            }
            normalsOfPart[static_cast<int>(i)] = m_Parts[i].Shape->Normals();
        }
    }

    // The box starts at the first position instead of the origin, which might lie outside the
    // figure and would widen it.
    bool first = true;
    for (const AnimationClip* clip : m_Clips) {
        // The rest pose counts as a clip of one second.
        const float length = clip != nullptr ? clip->Length() : 1;
        // One frame more than the intervals, so that both ends are sampled: 0.5 s at 30 frames per
        // second gives 15 + 1 = 16 rows. The minimum of 2 covers a clip of no length and keeps the
        // division by frames - 1 below from being one by zero.
        const int frames = std::max(2, static_cast<int>(std::lround(length * m_Fps)) + 1);
        // Must be read before the clip's rows are added, as it is the number of rows so far.
        m_ClipStart.push_back(static_cast<int>(m_Positions.size()));
        m_ClipFrames.push_back(frames);
        for (int frame = 0; frame < frames; ++frame) {
            // Spreads the frames evenly from 0 to the full length, so the spacing follows the
            // rounded count: 0.51 s at 30 gives 16 rows, 0.034 s apart.
            const Posed posed = PoseAt(clip, length * static_cast<float>(frame) / static_cast<float>(frames - 1));
            std::vector<Vector3>& positions = m_Positions.emplace_back();
            std::vector<Vector3>& normals = m_Normals.emplace_back();
            for (std::size_t v = 0; v < restVertices.size(); ++v) {
                const int part = partOfVertex[v];
                const int local = localOfVertex[v];
                // A hidden part shrinks to a point.
                const Vector3 point = posed.Shown[part] ? restVertices[v] : Vector3();
                const Vector3 position = posed.Transform[part].MultiplyPoint3x4(point);
                positions.push_back(position);
                // Normals are kept per part, so they are looked up by the vertex number within the
                // part, not by the one in the joined list.
                normals.push_back((posed.Rotation[part] * normalsOfPart[part].at(local)).Normalized());
                if (first) {
                    m_Bounds = Bounds(position, Vector3());
                    first = false;
                }
                m_Bounds.Encapsulate(position);
            }
            // Runs inside the frame loop, so the bone samples keep step with the rows.
            for (std::size_t b = 0; b < m_BoneParts.size(); ++b) {
                const int part = m_BoneParts[b];
                m_BoneTranslations.push_back(posed.Transform[part].Position());
                m_BoneRotations.push_back(posed.Rotation[part]);
                m_BoneScalings.push_back(posed.Scale[part]);
            }
        }
    }
    m_Mesh = New<Mesh>();
    // The mesh itself holds the first frame of the first clip; the other poses exist only in the
    // texture.
    m_Mesh->SetVertices(m_Positions.front());
    m_Mesh->SetNormals(m_Normals.front());
    m_Mesh->SetColors(std::move(colors));
    m_Mesh->SetTriangles(std::move(triangles));
    // Set from all rows, since the animation carries vertices outside the box of the first pose.
    m_Mesh->SetLocalBounds(m_Bounds);
}

// Writes one texture row per frame and two texels per vertex: vertex 3 has its position in column
// 6 and its normal in column 7.
void ModelBake::WriteTexture()
{
    const auto vertices = static_cast<int>(m_Positions.front().size());
    const auto rows = static_cast<int>(m_Positions.size());
    m_Texture = New<Texture2D>(2 * vertices, rows, TextureFormat::RgbaFloat);
    // Neighbouring texels hold a position and a normal, or different vertices, so filtering
    // between them would mix unrelated values.
    m_Texture->Filter = FilterMode::Point;
    const Vector3 low = m_Bounds.Min();
    // On an axis where the figure is flat the range is 0; the lower limit keeps the division below
    // finite, and the packed value there is 0.
    const Vector3 range = Vector3::Max(m_Bounds.Max() - low, Vector3(1e-4f, 1e-4f, 1e-4f));
    std::vector<float> texels;
    texels.reserve(static_cast<std::size_t>(rows) * vertices * 8);
    for (int row = 0; row < rows; ++row) {
        for (int v = 0; v < vertices; ++v) {
            // Maps each axis of the box to 0 to 1: between -1 and 3, a coordinate of 0 becomes
            // 0.25.
            const Vector3 packed =
                Vector3::Scale(m_Positions[row][v] - low, Vector3(1 / range.x, 1 / range.y, 1 / range.z));
            const Vector3 normal = m_Normals[row][v];
            // Normals go in as they are, as the float format can hold their negative components.
            texels.insert(texels.end(), {packed.x, packed.y, packed.z, 1, normal.x, normal.y, normal.z, 0});
        }
    }
    const std::span<std::uint8_t> bytes = m_Texture->EditBytes();
    // Copies no more than the smaller of the two buffers holds.
    std::memcpy(bytes.data(), texels.data(), std::min(bytes.size(), texels.size() * sizeof(float)));
}

// A numeric argument fills both number fields, whichever kind it was stored as: 2.7 also gives the
// integer 2, cut off and not rounded. With no argument, or one of another kind, the parameters
// keep their defaults.
AnimationEventInfo EventOf(const ClipEvent& event)
{
    AnimationEventInfo info;
    info.functionName = event.Method;
    info.time = event.Time;
    switch (event.Argument.GetKind()) {
    case Data::Kind::Integer:
        info.intParameter = static_cast<int>(event.Argument.AsInteger());
        info.floatParameter = static_cast<float>(event.Argument.AsInteger());
        break;
    case Data::Kind::Float:
        info.floatParameter = static_cast<float>(event.Argument.AsFloat());
        info.intParameter = static_cast<int>(info.floatParameter);
        break;
    case Data::Kind::Text:
        info.stringParameter = event.Argument.AsText();
        break;
    default:
        break;
    }
    return info;
}

AnimationTransitionInfo TransitionOf(const std::string& from, const AnimatorTransition& transition)
{
    // Indexed by the number of the condition's mode, so the entries must stand in the order of
    // that enum.
    static constexpr TransitionConditionMode kModes[] = {
        TransitionConditionMode::If,   TransitionConditionMode::IfNot,  TransitionConditionMode::Greater,
        TransitionConditionMode::Less, TransitionConditionMode::Equals, TransitionConditionMode::NotEqual};
    AnimationTransitionInfo info;
    info.fromStateName = from;
    info.toStateName = transition.To;
    for (const AnimatorCondition& condition : transition.Conditions) {
        info.conditions.push_back(
            {static_cast<int>(kModes[static_cast<int>(condition.Mode)]), condition.Parameter, condition.Threshold});
    }
    info.hasExitTime = transition.ExitTime.has_value();
    // The 0 for an absent exit time has a meaning only together with hasExitTime.
    info.exitTime = transition.ExitTime.value_or(0);
    info.fixedDuration = true;
    info.transitionDuration = transition.Duration;
    return info;
}

// Translates the rows and the controller into the data that the player component reads. It relies
// on the counts and starts of SampleClips and on the clip index of each state from ReadController.
Ptr<BakedAnimationData> ModelBake::DescribeAnimations() const
{
    const auto data = New<BakedAnimationData>();
    // Blending is on unless the description turns it off.
    data->useAnimationBlending = m_Description["Blending"].IsNull() || m_Description["Blending"].Bool();
    data->blendType = m_Description["BlendType"].Is("Slerp") ? AnimationBlendType::Slerp : AnimationBlendType::Fast;
    // Kept as a float so that the quotients below are fractions of the texture height. With clips
    // of 31 and 16 rows, the second starts at 31/47 and covers 16/47.
    const auto rows = static_cast<float>(m_Positions.size());
    data->totalFrameCount = static_cast<int>(m_Positions.size());
    int boneSamples = 0;
    for (std::size_t c = 0; c < m_Clips.size(); ++c) {
        const AnimationClip* clip = m_Clips[c];
        AnimationInfo& info = data->animationInfo.emplace_back();
        info.clipName = clip != nullptr && !clip->Name.empty() ? clip->Name : "rest";
        info.lengthInSeconds = clip != nullptr ? clip->Length() : 1;
        info.framerate = m_Fps;
        info.frameMultiplier = 1;
        info.loop = clip != nullptr && Repeats(clip->Wrap);
        info.totalFrames = m_ClipFrames[c];
        info.rigidAnimStartOffset = info.skinAnimStartOffset = m_ClipStart[c];
        // Counts bone samples, not rows: with 2 bones and a first clip of 31 rows, the second clip
        // starts at 62.
        info.cpuDrivenAnimStartOffset = boneSamples;
        info.bakedVertexAnimationStartOffsetsForEachMesh = {m_ClipStart[c]};
        info.bakedVertexAnimationStartOffsetRatioForEachMesh = {static_cast<float>(m_ClipStart[c]) / rows};
        info.bakedVertexAnimationLengthRatio = static_cast<float>(m_ClipFrames[c]) / rows;
        boneSamples += m_ClipFrames[c] * static_cast<int>(m_BoneParts.size());
        data->materialInfos.push_back({"Body", m_Bounds.Min(), m_Bounds.Max() - m_Bounds.Min(),
                                       static_cast<float>(m_ClipStart[c]) / rows,
                                       static_cast<float>(m_ClipFrames[c]) / rows});
    }
    for (std::size_t s = 0; s < m_Controller->States.size(); ++s) {
        const AnimatorState& state = m_Controller->States[s];
        AnimationStateInfo& info = data->animationStateInfo.emplace_back();
        info.stateName = state.Name;
        info.animationIndex = m_ClipOfState[s];
        info.speedInfo.speed = state.Speed;
        // The baked states have no any-state list, so each such transition is copied to every
        // state but the one it leads to, ahead of the state's own transitions.
        for (const AnimatorTransition& transition : m_Controller->AnyStateTransitions) {
            if (transition.To != state.Name) {
                info.transitions.push_back(TransitionOf(state.Name, transition));
            }
        }
        for (const AnimatorTransition& transition : state.Transitions) {
            info.transitions.push_back(TransitionOf(state.Name, transition));
        }
        // Events belong to the clip, so states that share a clip each get a copy.
        if (state.Clip) {
            std::ranges::transform(state.Clip->Events, std::back_inserter(info.events), EventOf);
        }
    }
    for (const AnimatorParameter& parameter : m_Controller->Parameters) {
        AnimationParameterInfo& info = data->parameterInfo.emplace_back();
        info.name = parameter.Name;
        info.nameHash = NameHash(parameter.Name).Value;
        info.type = parameter.Type;
        // The controller holds one number as default, written here in each form: 0.5 gives the
        // float 0.5, the integer 0 and the boolean true.
        info.defaultFloat = parameter.Default;
        info.defaultInt = static_cast<int>(parameter.Default);
        info.defaultBool = parameter.Default != 0;
    }
    for (const int part : m_BoneParts) {
        // Stores only the last name of a bone's path, which is also the name of its node in the
        // tree.
        data->cpuDrivenCustomBoneNames.push_back(m_Parts[part].Name);
    }
    data->cpuDrivenCustomBoneTranslations = m_BoneTranslations;
    data->cpuDrivenCustomBoneRotations = m_BoneRotations;
    data->cpuDrivenCustomBoneScalings = m_BoneScalings;
    return data;
}

// A description without a player ends up at the frames shader, just as if it said Frames.
const char* ShaderOf(const Source& player)
{
    if (player.Is("Vertex")) {
        return "Q7/BakedVertices";
    }
    if (player.Is("Clock")) {
        return "Q7/BakedClock";
    }
    return "Q7/BakedFrames";
}

// Gives the pair of type name and fields in which a tree stores a component or a mesh in place,
// the same form that ReadModel takes apart.
Data Owned(const Object& object)
{
    return Data::List{TypeRegistry::NameOf(typeid(object)), WriteFields(object)};
}

// Lays out the nodes of the prefab: the holder if there is one, the animated figure, its body, the
// bones and then the other kept parts. Parents are given as positions in this list, so each node
// must be added after the one it hangs from.
Data ModelBake::Tree(const std::string& rootName) const
{
    const Source player = m_Description["Player"];
    const auto wrapper = New<AnimatorWrapper>();
    wrapper->useCustomAnimator = true;
    wrapper->useVertexAnimator = player.Is("Vertex");
    wrapper->useClockAnimator = player.Is("Clock");
    // Off unless the description asks for it, unlike blending, which is on by default.
    wrapper->CPUAnimLerp = !m_Description["Lerp"].IsNull() && m_Description["Lerp"].Bool();
    wrapper->SetAnimationData(DescribeAnimations());

    const Vector3 low = m_Bounds.Min();
    const Vector3 range = m_Bounds.Max() - low;
    Data material;
    material.Set("Shader", ShaderOf(player));
    material.Set("Vectors",
                 ToData(std::map<std::string, Vector4>{{"_BoundMin", Vector4(low.x, low.y, low.z, 0)},
                                                       {"_BoundRange", Vector4(range.x, range.y, range.z, 0)}}));
    material.Set("Textures", ToData(std::map<std::string, Ptr<Texture>>{{"_AnimTex", m_Texture}}));
    Data renderer;
    renderer.Set("Mesh", Owned(*m_Mesh));
    renderer.Set("Materials", Data::List(1, Data(Data::List{"Material", material})));

    Data::List nodes;
    // With a holder, the figure is the only child of a plain root, as an actor's first child.
    const Source holder = m_Description["Holder"];
    if (!holder.IsNull()) {
        Data held;
        held.Set("Name", rootName);
        held.Set("Components", Data::List{});
        nodes.push_back(held);
    }
    // The figure's position in the list: 0 without a holder, 1 with one.
    const auto figure = static_cast<std::int64_t>(nodes.size());
    Data root;
    // With a holder, the asset's name has gone to the outer node and the figure takes the name
    // given in the description.
    root.Set("Name", holder.IsNull() ? rootName : holder.Text());
    if (figure > 0) {
        root.Set("Parent", std::int64_t{0});
    }
    root.Set("Components", Data::List{Owned(*wrapper)});
    nodes.push_back(root);
    Data body;
    body.Set("Name", "Body");
    body.Set("Parent", figure);
    body.Set("Components", Data::List{Data::List{"MeshRenderer", renderer}, Owned(*New<RendererTag>())});
    nodes.push_back(body);

    // The bones hang from the root, posed as in the first frame, and take what hangs below them along.
    std::map<int, std::int64_t> placed;
    for (std::size_t b = 0; b < m_BoneParts.size(); ++b) {
        // Starts from the stored node, so the bone keeps its own components and only its parent
        // and pose are replaced.
        Data bone = *m_Parts[m_BoneParts[b]].Stored;
        bone.Set("Parent", figure);
        // The first samples belong to the first frame, so entry b is bone b there. They are in
        // model space, which fits a bone that hangs directly from the figure, whatever its depth
        // in the source.
        bone.Set("Position", ToData(m_BoneTranslations.at(b)));
        bone.Set("Rotation", ToData(m_BoneRotations.at(b)));
        bone.Set("Scale", ToData(m_BoneScalings.at(b)));
        placed[m_BoneParts[b]] = static_cast<std::int64_t>(nodes.size());
        nodes.push_back(bone);
    }
    for (std::size_t i = 0; i < m_Parts.size(); ++i) {
        // One pass is enough, as a parent stands before its children and is already placed when
        // they come up. With a bone at 5, its child 6 is placed first and then 7 below 6. A bone
        // below another bone is already placed and is not added again.
        if (m_Parts[i].Kept && !placed.contains(static_cast<int>(i)) && placed.contains(m_Parts[i].Parent)) {
            Data kept = *m_Parts[i].Stored;
            // Only the parent index changes; the part's local pose stays, so it follows the bone
            // that moves above it.
            kept.Set("Parent", placed.at(m_Parts[i].Parent));
            placed[static_cast<int>(i)] = static_cast<std::int64_t>(nodes.size());
            nodes.push_back(kept);
        }
    }
    Data tree;
    tree.Set("Nodes", std::move(nodes));
    return tree;
}

Data ModelBake::Run(const std::string& rootName)
{
    m_Description.AllowOnly(
        {"Model", "Controller", "Player", "FPS", "Blending", "BlendType", "Bones", "Lerp", "Holder"});
    if (const Source player = m_Description["Player"];
        !player.IsNull() && !player.Is("Frames") && !player.Is("Vertex") && !player.Is("Clock")) {
        player.Fail("the player is Frames, Vertex or Clock");
    }
    if (!m_Description["FPS"].IsNull()) {
        // Keeps the rate within 1 to 120, which bounds the number of rows per second of a clip. It
        // must be set before the clips are sampled.
        m_Fps = std::clamp(m_Description["FPS"].Float(), 1.0f, 120.0f);
    }
    ReadModel();
    ReadController();
    SampleClips();
    WriteTexture();
    return Tree(rootName);
}

} // namespace

baker::AssetKind BakedModelKind()
{
    // Builds a new ModelBake for each entry, as its members start empty and only grow during a
    // run.
    return {"baked", ".prefab", &typeid(Template), [](const baker::AssetEntry& entry, baker::BakeContext& context) {
                return ModelBake(entry.Description, context).Run(entry.Name());
            }};
}

} // namespace animbaker
