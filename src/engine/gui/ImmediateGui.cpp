/*
 * Offers immediate-mode labels, boxes, buttons, areas and scroll views on top of Dear ImGui. The
 * first element of a frame opens an ImGui frame and one window over the whole screen, and later
 * elements are put into it. At the end of the frame EndFrame turns them into draw data, which a
 * callback of the render pipeline draws as one mesh. Everything between calls lives in a single
 * GuiState. An area or scroll view that is begun must be ended before the frame is.
 */
#include "engine/gui/ImmediateGui.h"

#include "base/object/Immortal.h"
#include "engine/host/Screen.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/render/DrawCall.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/text/FontFace.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace engine {

namespace {

/// Glyphs are rasterised once at this size and scaled to each style's.
constexpr float kBaseFontSize = 24;
constexpr ImGuiWindowFlags kPlain = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav |
                                    ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing;

struct GuiState
{
    ImGuiContext* Context = nullptr;
    ImFont* Regular = nullptr;
    ImFont* Bold = nullptr;
    Ptr<Texture2D> Atlas;
    GuiSkin Skin;
    // Both tints are handed out by reference and multiply the colours of elements issued
    // afterwards. They hold across frames until the caller or Reset sets them back.
    Color Content = Color::White;
    Color Background = Color::White;
    bool IsInFrame = false;
    /// Whether the last frame's elements wait to be drawn.
    bool HasPicture = false;
    bool IsHooked = false;
    // Counts the elements of the frame and serves as their ImGui id. It restarts with each frame,
    // so an element keeps its id as long as the same calls come before it.
    int Elements = 0;
    /// The scroll positions that the scroll views answered last, by their ids.
    std::map<ImGuiID, Vector2> Scrolls;
    /// Kept while the frame that shows them can be drawn: the draw data points at them.
    std::vector<Ptr<Texture2D>> Pictures;
    // Textures used by the frame being built; EndFrame moves them to Pictures.
    std::vector<Ptr<Texture2D>> FramePictures;
    Ptr<Mesh> Geometry;
};

GuiState& State()
{
    return Immortal<GuiState>();
}

ImU32 ToImColor(const Color& color)
{
    // Adding 0.5 before the cut rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. The clamp
    // keeps a value outside 0 to 1 from spilling into the neighbouring byte.
    const auto byte = [](float value) { return static_cast<int>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); };
    return IM_COL32(byte(color.r), byte(color.g), byte(color.b), byte(color.a));
}

ImVec4 ToImVec(const Color& color)
{
    return {color.r, color.g, color.b, color.a};
}

Color Tinted(const Color& color, const Color& tint)
{
    return color * tint;
}

ImFont* AddFont(const std::string& file, const ImFontConfig& config, const ImWchar* ranges = nullptr)
{
    // A font that is not installed gives null, and LoadFonts picks a replacement.
    const std::string path = FindInstalledFont(file).string();
    if (path.empty()) {
        return nullptr;
    }
    return ImGui::GetIO().Fonts->AddFontFromFileTTF(path.c_str(), kBaseFontSize, &config, ranges);
}

/// Latin text in the sans typeface, the Chinese characters in common use from the fallback; a bold Latin face.
void LoadFonts(GuiState& state)
{
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    ImFontConfig plain;
    state.Regular = AddFont("NotoSans-Regular.ttf", plain);
    ImFontConfig merged;
    // Merging adds glyphs to the font added just before, so this load must stay between the
    // regular and the bold one. Without a regular face there is nothing to merge into, and the
    // Chinese font becomes a font of its own.
    merged.MergeMode = state.Regular != nullptr;
    ImFont* chinese = AddFont("DroidSansFallbackFull.ttf", merged, atlas.GetGlyphRangesChineseSimplifiedCommon());
    // The fallback is the Chinese font by itself, then the font built into ImGui, so Regular is
    // set in each case.
    if (state.Regular == nullptr) {
        state.Regular = chinese != nullptr ? chinese : atlas.AddFontDefault();
    }
    state.Bold = AddFont("NotoSans-Bold.ttf", plain);
    if (state.Bold == nullptr) {
        state.Bold = state.Regular;
    }
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // Asking for the pixels builds the atlas, so the fonts have to be added before this.
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    state.Atlas = New<Texture2D>(width, height);
    const std::span<std::uint8_t> bytes = state.Atlas->EditBytes();
    std::memcpy(bytes.data(), pixels, bytes.size());
    // ImGui hands this pointer back in its draw commands, where DrawFrameData takes it as the
    // texture to draw with.
    atlas.SetTexID(static_cast<ImTextureID>(state.Atlas.Get()));
}

void DrawFrameData(GuiState& state);

void Hook(GuiState& state)
{
    // The exchange sets the flag and tells its old value in one step, so the callbacks are added
    // once.
    if (std::exchange(state.IsHooked, true)) {
        return;
    }
    FrameLoop::On(FramePhase::EndOfFrame).Add([] { ImmediateGui::EndFrame(); });
    // Every drawing of a frame shows the elements of the last frame that had any.
    RenderPipeline::FrameEnds().Add([] {
        if (State().HasPicture) {
            DrawFrameData(State());
        }
    });
}

void CreateContext(GuiState& state)
{
    state.Context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = {0, 0};
    style.WindowBorderSize = 0;
    style.ChildBorderSize = 0;
    style.FrameRounding = 4;
    style.ItemSpacing = {4, 4};
    LoadFonts(state);
    Hook(state);
}

void FeedInput(ImGuiIO& io)
{
    const float height = static_cast<float>(Screen::Height());
    if (Input::TouchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        // The engine measures y up from the bottom and ImGui down from the top: on a screen 1080
        // high, y = 1000 becomes 80. The first touch goes before the mouse, and its position is
        // still passed on when it is lifted, so that the release lands where the finger was.
        io.MousePos = {touch.Position.x, height - touch.Position.y};
        io.MouseDown[0] = !touch.IsLifted();
    } else if (Input::IsMousePresent()) {
        const Vector2 mouse = Input::MousePosition();
        io.MousePos = {mouse.x, height - mouse.y};
        io.MouseDown[0] = Input::GetMouseButton(0);
    } else {
        // With neither a touch nor a mouse the button counts as released, so a press does not
        // hang; the position stays as it was.
        io.MouseDown[0] = false;
    }
}

/// Begins the frame at the first element: a frame without any costs nothing.
void EnsureFrame()
{
    GuiState& state = State();
    if (state.Context == nullptr) {
        CreateContext(state);
    }
    if (state.IsInFrame) {
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    // ImGui requires a time step above 0, which a frame of no length would not give.
    io.DeltaTime = std::max(Time::UnscaledDeltaTime(), 1e-4f);
    FeedInput(io);
    ImGui::NewFrame();
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(io.DisplaySize);
    // One window without decoration or background covers the screen, so window coordinates and
    // screen coordinates coincide.
    ImGui::Begin("##screen", nullptr, kPlain | ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    state.IsInFrame = true;
    state.Elements = 0;
}

/// Sets the font and the text colour of a style until it is dropped.
class StyleScope
{
public:
    explicit StyleScope(const GuiStyle& style)
    {
        GuiState& state = State();
        ImGui::PushFont(style.Bold ? state.Bold : state.Regular);
        // The font was rasterised at 24, so a style of size 18 gets a scale of 0.75.
        ImGui::SetWindowFontScale(style.FontSize / kBaseFontSize);
        ImGui::PushStyleColor(ImGuiCol_Text, ToImVec(Tinted(style.TextColor, state.Content)));
        ImGui::PushID(++state.Elements);
    }
    StyleScope(const StyleScope&) = delete;
    StyleScope& operator=(const StyleScope&) = delete;
    ~StyleScope()
    {
        // Undoes the constructor's pushes in reverse order. The font scale belongs to the current
        // window, so a child window opened inside a scope has to be closed before the scope ends.
        ImGui::PopID();
        ImGui::PopStyleColor();
        ImGui::SetWindowFontScale(1);
        ImGui::PopFont();
    }
};

ImVec2 Alignment(TextAnchor anchor)
{
    return {LeadingShare(anchor, 0), LeadingShare(anchor, 1)};
}

/// The text of a style in a rectangle of the screen, placed by its alignment, wrapped if it wraps, clipped to it.
void DrawText(ImDrawList& list, const ImVec2& min, const ImVec2& max, std::string_view text, const GuiStyle& style)
{
    ImFont* font = ImGui::GetFont();
    const float size = ImGui::GetFontSize();
    // A wrap width of 0 means no wrapping to ImGui.
    const float wrap = style.WordWrap ? max.x - min.x : 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap, begin, end);
    const ImVec2 share = Alignment(style.Alignment);
    // The share splits the free space: in a box 100 wide, a text of 40 with a share of 0.5 starts
    // 30 in. A text wider than the box gives a negative rest and sticks out on both sides, where
    // the clip cuts it.
    const ImVec2 at{min.x + (max.x - min.x - extent.x) * share.x, min.y + (max.y - min.y - extent.y) * share.y};
    const ImVec4 clip{min.x, min.y, max.x, max.y};
    list.AddText(font, size, at, ImGui::GetColorU32(ImGuiCol_Text), begin, end, wrap, &clip);
}

void DrawBackground(ImDrawList& list, const ImVec2& min, const ImVec2& max, const GuiStyle& style, const Color& plain)
{
    GuiState& state = State();
    if (!style.HasBackground && !style.NormalBackground) {
        return;
    }
    const Color tint = Tinted(state.Background, state.Content);
    if (style.NormalBackground) {
        // The draw list stores a bare pointer, so the texture is held until the frame that shows
        // it is no longer drawn.
        state.FramePictures.push_back(style.NormalBackground);
        list.AddImage(static_cast<ImTextureID>(style.NormalBackground.Get()), min, max, {0, 0}, {1, 1},
                      ToImColor(tint));
    } else {
        list.AddRectFilled(min, max, ToImColor(Tinted(plain, tint)), ImGui::GetStyle().FrameRounding);
    }
}

const Color kButtonColor(0.22f, 0.34f, 0.47f, 0.92f);
const Color kBoxColor(0.05f, 0.08f, 0.12f, 0.75f);

/// A button of the style at the cursor: its background, its text and whether it was clicked.
bool StyledButton(std::string_view text, const GuiStyle& style, ImVec2 size)
{
    GuiState& state = State();
    const Color tint = Tinted(state.Background, state.Content);
    // ImGui shows the text before ## and hashes the whole label, so a button with an empty text
    // still has a label to make its id from.
    const std::string label = std::string(text) + "##b";
    ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, Alignment(style.Alignment));
    // The button itself is made transparent here, with a faint white veil for hovering and
    // pressing, so that a picture or whatever lies behind it shows through.
    if (style.NormalBackground || !style.HasBackground) {
        ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(1, 1, 1, 0.1f));
        ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(1, 1, 1, 0.2f));
        if (style.NormalBackground) {
            const ImVec2 at = ImGui::GetCursorScreenPos();
            // A size that is not positive means "fill", as in LayoutButton's width; the picture is
            // drawn before the button and needs the actual extent, so it is worked out here.
            const ImVec2 extent{size.x > 0 ? size.x : ImGui::GetContentRegionAvail().x,
                                size.y > 0 ? size.y : ImGui::GetFrameHeight()};
            DrawBackground(*ImGui::GetWindowDrawList(), at, {at.x + extent.x, at.y + extent.y}, style, Color::White);
        }
    } else {
        ImGui::PushStyleColor(ImGuiCol_Button, ToImVec(Tinted(kButtonColor, tint)));
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ToImVec(Tinted(kButtonColor * 1.15f, tint)));
        ImGui::PushStyleColor(ImGuiCol_ButtonActive, ToImVec(Tinted(kButtonColor * 1.3f, tint)));
    }
    const bool clicked = ImGui::Button(label.c_str(), size);
    // Both branches above push three colours, which this count relies on.
    ImGui::PopStyleColor(3);
    ImGui::PopStyleVar();
    return clicked;
}

ImVec2 Min(Rect rect)
{
    return {rect.x, rect.y};
}

ImVec2 Max(Rect rect)
{
    return {rect.x + rect.width, rect.y + rect.height};
}

Color32 ToColor32(ImU32 color)
{
    // ImGui's default packing keeps red in the lowest byte: 0x804020ff gives red 255, green 32,
    // blue 64 and alpha 128.
    return {static_cast<std::uint8_t>(color & 0xff), static_cast<std::uint8_t>((color >> 8) & 0xff),
            static_cast<std::uint8_t>((color >> 16) & 0xff), static_cast<std::uint8_t>((color >> 24) & 0xff)};
}

/// One mesh for the frame, a sub-mesh for each of its commands, drawn over the screen in the commands' clips.
void DrawFrameData(GuiState& state)
{
    const ImDrawData* data = ImGui::GetDrawData();
    // There is no draw data before ImGui::Render has run, nor again once the next frame has begun.
    if (data == nullptr || data->TotalVtxCount == 0) {
        return;
    }
    const float height = static_cast<float>(Screen::Height());
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<Color32> colors;
    std::vector<std::vector<std::uint32_t>> parts;
    std::vector<DrawCall> calls;
    std::vector<Rect> clips;
    std::vector<Texture*> textures;
    for (int list = 0; list < data->CmdListsCount; ++list) {
        const ImDrawList& commands = *data->CmdLists[list];
        // The lists share one vertex buffer, so their indices are shifted by the vertices before
        // them. If earlier lists hold 100 vertices, index 3 of a command with VtxOffset 0 becomes
        // 103.
        const auto first = static_cast<std::uint32_t>(positions.size());
        for (const ImDrawVert& vertex : commands.VtxBuffer) {
            positions.emplace_back(vertex.pos.x, height - vertex.pos.y, 0);
            uvs.emplace_back(vertex.uv.x, vertex.uv.y);
            colors.push_back(ToColor32(vertex.col));
        }
        for (const ImDrawCmd& command : commands.CmdBuffer) {
            // Skipped commands add to none of the lists. Parts, clips and textures grow together
            // below, so that one index serves all three.
            if (command.UserCallback != nullptr || command.ElemCount == 0) {
                continue;
            }
            std::vector<std::uint32_t>& indices = parts.emplace_back();
            for (unsigned i = 0; i < command.ElemCount; ++i) {
                indices.push_back(first + command.VtxOffset +
                                  commands.IdxBuffer[static_cast<int>(command.IdxOffset + i)]);
            }
            const ImVec4& clip = command.ClipRect;
            // Flipping y swaps the edges, so the bottom, clip.w, gives the minimum: on a screen
            // 1080 high, a clip from 100 to 300 becomes 780 to 980.
            clips.push_back(Rect::MinMaxRect(clip.x, height - clip.w, clip.z, height - clip.y));
            textures.push_back(static_cast<Texture*>(command.GetTexID()));
        }
    }
    if (parts.empty()) {
        return;
    }
    if (!state.Geometry) {
        state.Geometry = New<Mesh>();
    }
    Mesh& mesh = *state.Geometry;
    // Last frame's triangles go first, since they index vertices that are about to be replaced,
    // perhaps by fewer.
    mesh.SetSubMeshCount(0);
    mesh.SetVertices(std::move(positions));
    mesh.SetUvs(0, std::move(uvs));
    mesh.SetColors(std::move(colors));
    mesh.SetSubMeshCount(static_cast<int>(parts.size()));
    for (std::size_t part = 0; part < parts.size(); ++part) {
        mesh.SetTriangles(std::move(parts[part]), static_cast<int>(part));
    }
    const Ptr<Material>& material = Material::Default(Shader::kUi);
    // The calls keep the order of the commands and ignore depth, so later elements are painted
    // over earlier ones.
    for (std::size_t part = 0; part < clips.size(); ++part) {
        DrawCall call;
        call.Geometry = &mesh;
        call.SubMesh = static_cast<int>(part);
        call.Surface = material.Get();
        call.MainTexture = textures[part];
        call.IgnoresDepth = true;
        call.Scissor = clips[part];
        calls.push_back(call);
    }
    RenderPipeline::DrawScreen(calls);
}

} // namespace

GuiSkin& ImmediateGui::Skin()
{
    return State().Skin;
}

Color& ImmediateGui::ContentColor()
{
    return State().Content;
}

Color& ImmediateGui::BackgroundColor()
{
    return State().Background;
}

void ImmediateGui::Label(Rect rect, std::string_view text, const GuiStyle& style)
{
    // Comes before the scope, here and in the other elements: the scope pushes onto ImGui's
    // stacks, which need the context and an open frame.
    EnsureFrame();
    const StyleScope scope(style);
    DrawText(*ImGui::GetWindowDrawList(), Min(rect), Max(rect), text, style);
}

void ImmediateGui::Box(Rect rect, std::string_view text, const GuiStyle& style)
{
    EnsureFrame();
    const StyleScope scope(style);
    ImDrawList& list = *ImGui::GetWindowDrawList();
    DrawBackground(list, Min(rect), Max(rect), style, kBoxColor);
    DrawText(list, Min(rect), Max(rect), text, style);
}

bool ImmediateGui::Button(Rect rect, std::string_view text, const GuiStyle& style)
{
    EnsureFrame();
    const StyleScope scope(style);
    // ImGui places a button at its cursor, so the cursor is moved there. Label and Box draw
    // straight into the draw list and leave it alone.
    ImGui::SetCursorScreenPos(Min(rect));
    return StyledButton(text, style, {rect.width, rect.height});
}

void ImmediateGui::BeginArea(Rect rect)
{
    EnsureFrame();
    ImGui::SetCursorScreenPos(Min(rect));
    // Pushed without a StyleScope, since the id has to last until EndArea pops it.
    ImGui::PushID(++State().Elements);
    ImGui::BeginChild("##area", {rect.width, rect.height}, false,
                      kPlain | ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
}

void ImmediateGui::EndArea()
{
    // ImGui wants EndChild after every BeginChild, whatever that returned, which is why BeginArea
    // does not look at the result.
    ImGui::EndChild();
    ImGui::PopID();
}

// The caller passes the position it holds and keeps the one returned. A position equal to the last
// answer means that the caller changed nothing, so ImGui's own scroll is reported; a different one
// is taken as a move by the caller. After an answer of (0, 40), passing (0, 40) lets the user
// scroll on, while passing (0, 0) jumps to the top.
Vector2 ImmediateGui::BeginScrollView(Vector2 position, float width, float height, const GuiStyle& style)
{
    EnsureFrame();
    GuiState& state = State();
    ImGui::PushID(++state.Elements);
    const GuiSkin& skin = state.Skin;
    // The wider of track and thumb sets the bar, and 12 stands in when neither has a width.
    const float bar = std::max(skin.VerticalScrollbar.FixedWidth, skin.VerticalScrollbarThumb.FixedWidth);
    ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, bar > 0 ? bar : 12);
    // Drawn into the surrounding window before the child opens, so the picture does not scroll
    // with the content; the clear child background lets it show.
    if (style.NormalBackground) {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        DrawBackground(*ImGui::GetWindowDrawList(), at, {at.x + width, at.y + height}, style, Color::White);
    }
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ToImVec(Color::Clear));
    ImGui::BeginChild("##scroll", {width, height}, false, ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav);
    const ImGuiID id = ImGui::GetID("##offset");
    const auto known = state.Scrolls.find(id);
    Vector2 now(ImGui::GetScrollX(), ImGui::GetScrollY());
    if (known != state.Scrolls.end() && known->second != position) {
        // The caller moved it: that holds from the next frame on, and is what it sees now.
        now = {std::clamp(position.x, 0.0f, std::max(ImGui::GetScrollMaxX(), 0.0f)),
               std::clamp(position.y, 0.0f, std::max(ImGui::GetScrollMaxY(), 0.0f))};
        ImGui::SetScrollX(now.x);
        ImGui::SetScrollY(now.y);
    } else if (known == state.Scrolls.end() && position != Vector2::Zero) {
        // A view seen for the first time has not measured its content yet, so the position is
        // passed on without a clamp.
        now = position;
        ImGui::SetScrollX(position.x);
        ImGui::SetScrollY(position.y);
    }
    // Stores the clamped value. If the caller asks for 500 and 200 is the most, the answer is 200,
    // and passing 200 back next frame is not taken for a move.
    state.Scrolls[id] = now;
    return now;
}

void ImmediateGui::EndScrollView()
{
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
    ImGui::PopID();
}

bool ImmediateGui::LayoutButton(std::string_view text, const GuiStyle& style, float minHeight, float width,
                                float height)
{
    EnsureFrame();
    const StyleScope scope(style);
    // Measured inside the scope, so the line height is that of the style's font and scale.
    const float lineHeight = ImGui::GetTextLineHeight() + ImGui::GetStyle().FramePadding.y * 2;
    // The caller's size goes first, then the style's fixed one. Otherwise -FLT_MIN makes ImGui
    // stretch the button to the right edge, and the height is the larger of minHeight and a padded
    // line: 30 against 24 gives 30.
    const float w = width >= 0 ? width : style.FixedWidth > 0 ? style.FixedWidth : -FLT_MIN;
    const float h = height >= 0 ? height : style.FixedHeight > 0 ? style.FixedHeight : std::max(minHeight, lineHeight);
    return StyledButton(text, style, {w, h});
}

void ImmediateGui::LayoutBox(std::string_view text, const GuiStyle& style)
{
    EnsureFrame();
    const StyleScope scope(style);
    const float width = style.FixedWidth > 0 ? style.FixedWidth : ImGui::GetContentRegionAvail().x;
    const float padding = ImGui::GetStyle().FramePadding.y;
    const float wrap = style.WordWrap ? width : 0;
    // Measured with the wrap width that DrawText will work out from the same rectangle, so the box
    // is as high as the wrapped text.
    const ImVec2 extent =
        ImGui::GetFont()->CalcTextSizeA(ImGui::GetFontSize(), FLT_MAX, wrap, text.data(), text.data() + text.size());
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max{min.x + width, min.y + extent.y + padding * 2};
    ImDrawList& list = *ImGui::GetWindowDrawList();
    DrawBackground(list, min, max, style, kBoxColor);
    DrawText(list, {min.x, min.y + padding}, {max.x, max.y - padding}, text, style);
    // Drawing into the list does not move the cursor; the dummy takes up the space, so that the
    // next laid out element comes below.
    ImGui::Dummy({width, max.y - min.y});
}

void ImmediateGui::EndFrame()
{
    GuiState& state = State();
    // A frame in which nothing was issued drops the picture, so elements have to be issued again
    // in each frame to stay on the screen.
    state.HasPicture = state.IsInFrame;
    if (!state.IsInFrame) {
        state.Pictures.clear();
        return;
    }
    state.IsInFrame = false;
    // Closes the window that EnsureFrame opened; Render then makes the draw data that
    // DrawFrameData reads.
    ImGui::End();
    ImGui::Render();
    // The textures of the frame before are no longer drawn.
    state.Pictures = std::move(state.FramePictures);
    state.FramePictures.clear();
}

void ImmediateGui::Reset()
{
    GuiState& state = State();
    if (state.IsInFrame) {
        state.IsInFrame = false;
        ImGui::End();
        // Ends the frame without rendering it, so the elements issued so far are discarded. The
        // context, the fonts and the callbacks are kept for the next element.
        ImGui::EndFrame();
    }
    state.Skin = {};
    state.Content = Color::White;
    state.Background = Color::White;
    state.Scrolls.clear();
    state.Pictures.clear();
    state.FramePictures.clear();
    // The textures were let go above while old draw data may still point at them, so nothing may
    // be drawn until the next EndFrame.
    state.HasPicture = false;
}

} // namespace engine
