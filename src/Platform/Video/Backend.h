// What the engine needs from a window system and a renderer. The engine (HGE_Impl) keeps every
// decision: states, batching, blend-word decoding, the CPU copy of textures, input edges and the
// main loop. A backend only carries them out, so the engine runs the same on a real GL window
// (SdlGl) and on the recording Null backend that tests use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct hgeVertex;

namespace Video {

struct WindowConfig {
    int width = 1024;   // logical screen
    int height = 768;
    bool windowed = true;
    bool hideMouse = true;
    std::string title;  // UTF-8
};

// Abstract window-system events, already in the engine's terms.
struct BackendEvent {
    enum Type {
        KeyDown,          // key: Windows virtual-key code; repeat set for auto-repeat
        KeyUp,
        Text,             // text: UTF-8 typed text
        MouseMove,        // x, y: logical screen pixels
        MouseButtonDown,  // key: 1 left, 2 right, 4 middle
        MouseButtonUp,
        MouseWheel,       // wheel: +1 away from the user, -1 towards
        MouseEnter,       // the pointer entered the window
        MouseLeave,
        FocusGained,
        FocusLost,
        Minimized,
        Restored,
        Exposed,          // the window needs painting
        CloseRequested,   // the user closed the window (or SIGTERM)
    };
    Type type = MouseMove;
    int key = 0;
    bool repeat = false;
    int wheel = 0;
    float x = 0, y = 0;
    std::string text;
};

// Render states, named after what the engine sets on its device.
enum class RenderState {
    SrcBlend,           // BlendFactor
    DestBlend,          // BlendFactor
    ZWrite,             // 0 / 1
    Stage0ColorOp,      // TextureOp
    Stage1ColorOp,      // TextureOp
    Stage1ColorArg1,    // TextureArg
    Stage1ColorArg2,    // TextureArg
    Stage1AlphaOp,      // TextureOp
    Stage1AlphaArg1,    // TextureArg
    Stage0AddressClamp, // 1 clamp, 0 wrap
    Stage1AddressClamp, // 1 clamp, 0 wrap
};

enum BlendFactor {
    BlendZero, BlendOne, BlendSrcColor, BlendInvSrcColor, BlendSrcAlpha, BlendInvSrcAlpha,
    BlendDestAlpha, BlendInvDestAlpha, BlendDestColor, BlendInvDestColor
};
enum TextureOp { OpDisable, OpModulate, OpAdd, OpSelectArg1 };
enum TextureArg { ArgTexture, ArgCurrent, ArgDiffuse };

class Backend {
public:
    virtual ~Backend() {}

    // Window and context. Open paints the window black before anything else is drawn.
    virtual bool Open(const WindowConfig& config) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual bool SetWindowed(bool windowed) = 0;
    virtual void SetTitle(const std::string& utf8) = 0;
    virtual void Minimize() = 0;
    virtual void PaintBlack() = 0;
    virtual void* NativeWindow() = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual void SetCursor(void* cursor) = 0;
    virtual void WarpMouse(float x, float y) = 0;
    // Appends what happened since the last call.
    virtual void PollEvents(std::vector<BackendEvent>& out) = 0;
    // Name of the renderer for the log ("" without a context).
    virtual std::string RendererName() = 0;

    // Clock: seconds since an arbitrary start; the Null backend's clock is virtual.
    virtual double GetTime() = 0;
    virtual void Sleep(int ms) = 0;

    // Textures: the engine keeps the CPU copy (ARGB, packed rows) and uploads through these.
    virtual uint32_t CreateTexture(int width, int height, const uint32_t* argb) = 0;
    virtual void UpdateTexture(uint32_t id, int x, int y, int width, int height, const uint32_t* argb,
                               int pitchPixels) = 0;
    virtual void DeleteTexture(uint32_t id) = 0;

    // Drawing. Coordinates are logical screen pixels, origin top-left.
    virtual void BeginScene() = 0;
    virtual void Clear(uint32_t argb) = 0;
    virtual void EndScene() = 0;  // presents
    virtual void SetRenderState(RenderState state, int value) = 0;
    virtual void BindTexture(int stage, uint32_t id) = 0;  // 0 unbinds
    // Column-major 4x4 matrix for stage 1's coordinates; null sets identity.
    virtual void SetTextureTransform(int stage, const float* matrix16) = 0;
    // Scissor in logical pixels; enabled false clips to the whole screen.
    virtual void SetScissor(bool enabled, int x, int y, int width, int height) = 0;
    // primType: 2 lines, 3 triangles, 4 quads (vertex order as in hgeQuad).
    virtual void Draw(int primType, const hgeVertex* vertices, int primCount) = 0;
    // The last presented (or current) frame as ARGB rows, top row first.
    virtual bool ReadPixels(std::vector<uint32_t>& argb, int& width, int& height) = 0;

    // The clipboard's text in the game's 8-bit code page; empty when it holds no text. The
    // default reads the window system's clipboard through SDL.
    virtual std::string GetClipboardText();
};

// The backend the engine creates in System_Initiate: SdlGl unless a factory was installed
// (tests install the Null backend's). A null factory restores the default.
typedef std::unique_ptr<Backend> (*BackendFactory)();
void SetBackendFactory(BackendFactory factory);
std::unique_ptr<Backend> CreateBackend();

}  // namespace Video
