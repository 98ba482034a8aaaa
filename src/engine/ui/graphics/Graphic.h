#pragma once

#include "base/math/Color.h"
#include "base/math/Rect.h"
#include "base/object/CallbackList.h"
#include "engine/ui/canvas/IRebuildable.h"
#include "engine/ui/rect/UiComponent.h"

namespace engine {

class Canvas;
class CanvasRenderer;
class Material;
class Texture;
class UiVertexBuffer;

/// Base of everything that a canvas draws and that a pointer can hit; a node has at most one.
///
/// Changes only mark the graphic dirty. Its mesh and material are rebuilt once, before the frame is drawn. It is hit
/// by its rectangle, whatever its mesh. Main thread only.
class Graphic : public UiComponent, public IRebuildable
{
public:
    static void RegisterType();

    /// The shared material of every graphic that has none of its own.
    static Ptr<Material> DefaultMaterial();

    Color GetColor() const { return m_Color; }
    virtual void SetColor(Color color);

    /// The graphic's own material, else the default one.
    virtual Ptr<Material> GetMaterial() const;
    virtual void SetMaterial(Ptr<Material> material);
    /// The texture that the mesh samples: that of the material, else plain white, unless a subclass has its own.
    virtual Ptr<Texture> MainTexture() const;

    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty();
    virtual void SetLayoutDirty();
    void SetAllDirty();

    /// Gives the rectangle the size of the picture, where there is one.
    virtual void SetNativeSize() {}

    /// Whether the masks above cut the graphic and limit its hits.
    virtual bool IsMaskable() const { return false; }

    void Rebuild(RebuildPhase phase) override;

    /// The nearest enabled canvas on this node or above, or null.
    Canvas* GetCanvas() const;
    CanvasRenderer& GetCanvasRenderer() const;

    /// The local rectangle, with its corners on whole pixels where the canvas is pixel perfect.
    Rect PixelSnappedRect() const;

    void OnRectChanged() override;
    void OnHierarchyChanged() override;

    /// Whether pointers hit the graphic or pass through it.
    bool RaycastTarget = true;
    /// Fires whenever the vertices of the enabled graphic are marked dirty.
    CallbackList<> VerticesDirtied;

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// Fills the emptied buffer. The base adds one quad over the rectangle.
    virtual void FillMesh(UiVertexBuffer& buffer);
    /// Fills the mesh, runs the node's mesh effects over it and hands it to the canvas renderer.
    virtual void UpdateGeometry();
    virtual void UpdateMaterial();

    /// The material that was set, if any.
    const Ptr<Material>& OwnMaterial() const { return m_Material; }

private:
    friend class CanvasRenderer;

    void QueueIfDirty();
    /// Tells the node that what the graphic shows changed.
    void NoteChange() const;

    Color m_Color{1, 1, 1, 1};
    Ptr<Material> m_Material;
    mutable Ref<CanvasRenderer> m_Renderer;
    bool m_AreVerticesDirty = false;
    bool m_IsMaterialDirty = false;
};

} // namespace engine
