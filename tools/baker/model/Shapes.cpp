/*
 * Reads a tree of shapes into one mesh. AddShapes walks lists and groups, passing the parent
 * transform and the inherited colour down, and AddPrimitive builds a solid's unit faces once and
 * adds them for each placement. All of them write to the one MeshBuilder that BuildShapes owns.
 */
#include "baker/model/Shapes.h"

#include "baker/convert/MathValues.h"
#include "baker/model/Primitives.h"
#include "base/text/Strings.h"
#include "engine/render/Mesh.h"

namespace baker {

namespace {

// The first match in table order wins; a second primitive name in the same shape is then refused
// by AllowOnly.
const Primitive& PrimitiveOf(const Source& shape)
{
    std::vector<std::string_view> names;
    for (const Primitive& primitive : AllPrimitives()) {
        if (shape.Has(primitive.Name)) {
            return primitive;
        }
        names.push_back(primitive.Name);
    }
    shape.Fail("a shape needs 'shapes' or one of " + Join(", ", names));
}

Vector3 ReadSize(const Source& size, bool flat)
{
    // Two numbers mean width and depth for a plane, but width and height for a solid, whose depth
    // equals its width: [2, 5] gives 2 by 5 by 2.
    if (size.IsList() && size.Items().size() == 2) {
        const Vector2 pair = ReadVector2(size);
        return flat ? Vector3::FromXZ(pair, 1) : Vector3(pair.x, pair.y, pair.x);
    }
    return ReadVector3(size, Vector3::One);
}

// Each axis doubles the copies, so "xz" gives four: the plain one, x, z and both. Null gives just
// the plain one.
std::vector<Vector3> ReadMirrors(const Source& mirror)
{
    std::vector<Vector3> scales = {Vector3::One};
    for (const char axis : mirror.IsNull() ? std::string() : mirror.Text()) {
        if (axis < 'x' || axis > 'z') {
            mirror.Fail("expected the axes to mirror, such as x or xz");
        }
        // The loop runs over a copy, because push_back may move the elements of the list that it
        // extends.
        for (Vector3 scale : std::vector(scales)) {
            scale[axis - 'x'] *= -1;
            scales.push_back(scale);
        }
    }
    return scales;
}

/// One transform for each copy that `pos` and `mirror` ask for.
std::vector<Matrix4x4> ReadPlacements(const Source& shape)
{
    const Source pos = shape["pos"];
    // [1, 0, 2] is one position, while [[1, 0, 2], [3, 0, 2]] is two; the first item decides.
    const bool several = pos.IsList() && !pos.Items().empty() && pos.Items()[0].IsList();
    const Quaternion rotation = ReadRotation(shape["rot"]);
    const Vector3 scale = ReadVector3(shape["scale"], Vector3::One);
    std::vector<Matrix4x4> placements;
    for (const Vector3& mirror : ReadMirrors(shape["mirror"])) {
        for (const Source& position : several ? pos.Items() : Source::List{pos}) {
            // The mirror is applied last, so it flips the position too: a shape at x = 2 gets its
            // copy at x = -2.
            placements.push_back(Matrix4x4::Scale(mirror) * Matrix4x4::TRS(ReadVector3(position), rotation, scale));
        }
    }
    return placements;
}

void AddPrimitive(MeshBuilder& builder, const Source& shape, const Matrix4x4& parent, Color color)
{
    const Primitive& primitive = PrimitiveOf(shape);
    shape.AllowOnly({primitive.Name, "color", "pos", "rot", "scale", "mirror", "sides", "top", "centered"});

    PrimitiveSettings settings{ReadSize(shape[primitive.Name], primitive.Name == "plane")};
    settings.Top = ReadFloat(shape["top"], settings.Top);
    if (const Source sides = shape["sides"]; !sides.IsNull()) {
        // Fewer than three corners enclose no area. The range is tested before the cast to int.
        if (sides.Integer() < 3 || sides.Integer() > 256) {
            sides.Fail("expected 3 to 256 sides");
        }
        settings.Sides = static_cast<int>(sides.Integer());
    }
    const bool centered = !shape["centered"].IsNull() && shape["centered"].Bool();
    // Unit solids stand on the ground, so centring lowers them by half their height: a height of 3
    // then runs from -1.5 to 1.5.
    const Matrix4x4 toSize = Matrix4x4::TRS({0, centered ? -settings.Size.y / 2 : 0, 0}, {}, settings.Size);

    const std::vector<Face> faces = primitive.Build(settings);
    for (const Matrix4x4& placement : ReadPlacements(shape)) {
        // Read from the right: first to size, then to the shape's place, then into the group.
        builder.Add(faces, parent * placement * toSize, color);
    }
}

void AddShapes(MeshBuilder& builder, const Source& shapes, const Matrix4x4& parent, Color inherited)
{
    for (const Source& shape : shapes.OneOrMany()) {
        if (shape.IsList()) {
            // A nested list only groups; it adds no transform or colour.
            AddShapes(builder, shape, parent, inherited);
        } else if (shape.Has("shapes")) {
            shape.AllowOnly({"shapes", "color", "pos", "rot", "scale", "mirror"});
            for (const Matrix4x4& placement : ReadPlacements(shape)) {
                // The group's colour is a default for its members, which their own colour
                // overrides.
                AddShapes(builder, shape["shapes"], parent * placement, ReadColor(shape["color"], inherited));
            }
        } else {
            AddPrimitive(builder, shape, parent, ReadColor(shape["color"], inherited));
        }
    }
}

} // namespace

Ptr<Mesh> BuildShapes(const Source& shapes)
{
    MeshBuilder builder;
    AddShapes(builder, shapes, Matrix4x4::Identity, Color::White);
    return builder.Build();
}

} // namespace baker
