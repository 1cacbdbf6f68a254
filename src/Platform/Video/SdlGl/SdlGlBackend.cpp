/*
 * Implements the engine's video backend on SDL2 and fixed-function OpenGL: it opens the window and
 * context, draws textured batches and turns SDL events into backend events. The engine's stage
 * states and texture choices are first recorded, and ApplyStages sends the differences to GL just
 * before a draw, comparing them with a cached copy of what GL holds. A frame runs BeginScene, then
 * clears and draws, then EndScene, which presents and paces. It goes straight into the window or
 * into an off-screen framebuffer of the logical size that is scaled on present. Both the mouse
 * mapping and the GL viewport go through Letterbox, so pointer and picture agree when the window
 * has another size.
 */
#include "Platform/Video/SdlGl/SdlGlBackend.h"

#include <SDL.h>
#include <SDL_opengl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unordered_map>

#include "Framework/Engine/hge.h"
#include "Platform/System/WindowFocus.h"
#include "Platform/Video/SdlGl/FrameThrottle.h"
#include "Platform/Video/SdlGl/KeyMap.h"
#include "Platform/Video/SdlGl/Letterbox.h"
#include "Platform/Video/SdlGl/PresentPacer.h"

static_assert(sizeof(hgeVertex) == 32, "the vertex arrays below assume the engine's 32-byte vertex");
// Vertex colours are ARGB words; read as bytes they are B, G, R, A only on a little-endian machine.
static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "GL_BGRA vertex colours need a little-endian machine");

namespace Video {

namespace {

// Entry points beyond OpenGL 1.1, which the system's GL library need not export.
struct GlExtensions {
    // Own signatures: the system headers do not all declare every one of these pointer types.
    typedef void(APIENTRY* ActiveTextureFn)(GLenum);
    typedef void(APIENTRY* GenFramebuffersFn)(GLsizei, GLuint*);
    typedef void(APIENTRY* DeleteFramebuffersFn)(GLsizei, const GLuint*);
    typedef void(APIENTRY* BindFramebufferFn)(GLenum, GLuint);
    typedef void(APIENTRY* FramebufferTexture2DFn)(GLenum, GLenum, GLenum, GLuint, GLint);
    typedef GLenum(APIENTRY* CheckFramebufferStatusFn)(GLenum);
    typedef void(APIENTRY* BlitFramebufferFn)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                                              GLenum);

    // These stay null until LoadAll runs with a context current. The framebuffer entries may stay
    // null after it, so the backend calls them only while m_fbo is nonzero, which
    // CreateFramebuffer allows only when all six were found.
    ActiveTextureFn ActiveTexture = nullptr;
    ActiveTextureFn ClientActiveTexture = nullptr;
    GenFramebuffersFn GenFramebuffers = nullptr;
    DeleteFramebuffersFn DeleteFramebuffers = nullptr;
    BindFramebufferFn BindFramebuffer = nullptr;
    FramebufferTexture2DFn FramebufferTexture2D = nullptr;
    CheckFramebufferStatusFn CheckFramebufferStatus = nullptr;
    BlitFramebufferFn BlitFramebuffer = nullptr;

    // T is deduced from the member passed in, so each pointer gets its own signature from the
    // untyped address SDL returns. The second name is looked up only when the first gives null.
    template <typename T>
    static void Load(T& fn, const char* name, const char* extName = nullptr) {
        fn = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
        if (!fn && extName) fn = reinterpret_cast<T>(SDL_GL_GetProcAddress(extName));
    }

    // Succeeds without framebuffer support, because the backend can then draw into the window; the
    // two multitexture calls are required, since SetFixedState and SetArrays use them
    // unconditionally.
    bool LoadAll() {
        Load(ActiveTexture, "glActiveTexture", "glActiveTextureARB");
        Load(ClientActiveTexture, "glClientActiveTexture", "glClientActiveTextureARB");
        Load(GenFramebuffers, "glGenFramebuffers", "glGenFramebuffersEXT");
        Load(DeleteFramebuffers, "glDeleteFramebuffers", "glDeleteFramebuffersEXT");
        Load(BindFramebuffer, "glBindFramebuffer", "glBindFramebufferEXT");
        Load(FramebufferTexture2D, "glFramebufferTexture2D", "glFramebufferTexture2DEXT");
        Load(CheckFramebufferStatus, "glCheckFramebufferStatus", "glCheckFramebufferStatusEXT");
        Load(BlitFramebuffer, "glBlitFramebuffer", "glBlitFramebufferEXT");
        return ActiveTexture && ClientActiveTexture;
    }

    // All or nothing: creating, presenting and deleting the off-screen target use different
    // members of this group, so a partial set counts as none.
    bool HasFramebuffers() const {
        return GenFramebuffers && DeleteFramebuffers && BindFramebuffer && FramebufferTexture2D &&
               CheckFramebufferStatus && BlitFramebuffer;
    }
};

// A software driver (Mesa's llvmpipe) takes the memory for a frame's batches and state changes
// from the heap, a block at every texture switch, and frees it once the frame is drawn. glibc
// would hand that freed top of the heap back to the kernel at once, and the next frame would
// fault every page of it in again; keep that much freed heap for reuse instead.
void KeepFreedHeapForNextFrame() {
#ifdef __GLIBC__
    // 64 << 20 is 67,108,864 bytes, or 64 MiB. The setting holds for the whole process, not just
    // for the driver's allocations.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

// Benchmarks draw as fast as the driver lets them: SKELLAN_UNPACED=1 leaves every present unpaced.
bool UnpacedPresents() {
    const char* v = std::getenv("SKELLAN_UNPACED");
    // Unset, empty and exactly "0" all mean paced; any other text, such as "1" or "yes", turns
    // pacing off.
    return v && *v && std::strcmp(v, "0") != 0;
}

// A steady clock is needed because the pacer works with differences: a change of the system's wall
// clock must not show up as a long or negative frame.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SleepSeconds(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

GLenum GlBlendFactor(int factor) {
    switch (factor) {
        case BlendZero: return GL_ZERO;
        case BlendOne: return GL_ONE;
        case BlendSrcColor: return GL_SRC_COLOR;
        case BlendInvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case BlendSrcAlpha: return GL_SRC_ALPHA;
        case BlendInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case BlendDestAlpha: return GL_DST_ALPHA;
        case BlendInvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
        case BlendDestColor: return GL_DST_COLOR;
        case BlendInvDestColor: return GL_ONE_MINUS_DST_COLOR;
        // An unlisted factor becomes GL_ONE, so glBlendFunc still gets a valid value instead of
        // raising an error and keeping the previous pair.
        default: return GL_ONE;
    }
}

GLenum GlCombineSource(int arg) {
    switch (arg) {
        case ArgTexture: return GL_TEXTURE;
        case ArgDiffuse: return GL_PRIMARY_COLOR;
        // ArgCurrent ends up here with any unlisted value. GL_PREVIOUS is the result of the unit
        // before, and on unit 0 it is the vertex colour.
        default: return GL_PREVIOUS;
    }
}

// Sets one combiner function (RGB or alpha) of the active texture unit.
void SetCombiner(bool alpha, int op, GLenum arg1, GLenum arg2) {
    // Every glTexEnvi call here acts on the active unit, so the caller selects the unit first. The
    // values have an effect only because SetFixedState put both units in GL_COMBINE mode.
    GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    GLenum src0 = alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB;
    GLenum src1 = alpha ? GL_SRC1_ALPHA : GL_SRC1_RGB;
    GLenum operand = alpha ? GL_SRC_ALPHA : GL_SRC_COLOR;
    switch (op) {
        case OpModulate:
            glTexEnvi(GL_TEXTURE_ENV, combine, GL_MODULATE);
            break;
        case OpAdd:
            glTexEnvi(GL_TEXTURE_ENV, combine, GL_ADD);
            break;
        case OpSelectArg1:
            glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
            break;
        default:  // disabled: pass on what came in
            glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
            arg1 = GL_PREVIOUS;
            break;
    }
    // GL_REPLACE reads just the first source, which is why the disabled case needs to change arg1
    // alone. The second source is set regardless and is ignored by that function.
    glTexEnvi(GL_TEXTURE_ENV, src0, GLint(arg1));
    glTexEnvi(GL_TEXTURE_ENV, src1, GLint(arg2));
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB, GLint(operand));
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB, GLint(operand));
}

// Owns the window, the context and every texture it hands out. Its caches (m_glUnit, m_activeUnit,
// m_arrayBase, m_stage1Coords) are right only while GL state changes go through the helpers that
// update them; a bare glBindTexture or glActiveTexture elsewhere would make a later helper skip a
// call it needs.
class SdlGlBackend : public Backend {
public:
    // Close checks each resource before releasing it, so destroying a backend that was never
    // opened, or was already closed, does nothing harmful to SDL or GL.
    ~SdlGlBackend() override { Close(); }

    bool Open(const WindowConfig& config) override;
    void Close() override;
    bool IsOpen() const override { return m_window != nullptr; }
    bool SetWindowed(bool windowed) override;
    void SetTitle(const std::string& utf8) override {
        m_title = utf8;
        if (m_window) SDL_SetWindowTitle(m_window, utf8.c_str());
    }
    void Minimize() override {
        if (m_window) SDL_MinimizeWindow(m_window);
    }
    void PaintBlack() override;
    void* NativeWindow() override { return m_window; }
    void ShowCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }
    void SetCursor(void* cursor) override {
        if (!m_window) return;
        // A null cursor means the system's default one, not a hidden one; hiding is ShowCursor's
        // job.
        SDL_SetCursor(cursor ? static_cast<SDL_Cursor*>(cursor) : SDL_GetDefaultCursor());
    }
    void WarpMouse(float x, float y) override;
    void PollEvents(std::vector<BackendEvent>& out) override;
    std::string RendererName() override { return m_rendererName; }

    double GetTime() override {
        // Seconds since this object was constructed, as Open does not move m_timeBase. The
        // counters are subtracted as integers first, so a large counter value costs no precision
        // in the conversion to double.
        return double(SDL_GetPerformanceCounter() - m_timeBase) / double(SDL_GetPerformanceFrequency());
    }
    void Sleep(int ms) override {
        // The test also stops negative values, which would turn into a delay of many days when
        // converted to Uint32: -1 becomes 4,294,967,295 ms.
        if (ms > 0) SDL_Delay(Uint32(ms));
    }

    uint32_t CreateTexture(int width, int height, const uint32_t* argb) override;
    void UpdateTexture(uint32_t id, int x, int y, int width, int height, const uint32_t* argb,
                       int pitchPixels) override;
    void DeleteTexture(uint32_t id) override;

    void BeginScene() override;
    void Clear(uint32_t argb) override;
    void EndScene() override;
    void SetRenderState(RenderState state, int value) override;
    void BindTexture(int stage, uint32_t id) override;
    void SetTextureTransform(int stage, const float* matrix16) override;
    void SetScissor(bool enabled, int x, int y, int width, int height) override;
    void Draw(int primType, const hgeVertex* vertices, int primCount) override;
    bool ReadPixels(std::vector<uint32_t>& argb, int& width, int& height) override;

private:
    // What the engine asked for; the GL state follows it lazily, just before a draw.
    struct Stage {
        // Zero means no texture. BindTexture and DeleteTexture keep this either zero or a key of
        // m_textures.
        uint32_t texture = 0;
        bool clamp = false;
        int colorOp = OpModulate;
        int colorArg1 = ArgTexture;
        int colorArg2 = ArgCurrent;
        int alphaOp = OpModulate;
        int alphaArg1 = ArgTexture;
    };
    struct Scissor {
        bool enabled = false;
        int x = 0, y = 0, width = 0, height = 0;
    };

    bool CreateContext(const WindowConfig& config);
    bool CreateFramebuffer();
    void SetArrays(const char* base);
    void EnableStage1Coords(bool on);
    void DrawQuads(int primCount);
    void SetFixedState();
    void ApplyStages();
    void SelectUnit(int unit);
    void BindOnUnit(int unit, GLuint name);
    void ApplyScissor();
    void BindTarget();
    SDL_Rect DisplayBounds(int display) const;
    Letterbox WindowBox() const;
    Letterbox DrawableBox() const;
    void AddressTexture(uint32_t id, bool clamp);
    void MouseToLogical(int wx, int wy, float* x, float* y) const;
    void AppendKey(const SDL_KeyboardEvent& key, std::vector<BackendEvent>& out);
    void StartPacing();

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    bool m_videoInit = false;
    // Filled by Open after the context exists, because the addresses are asked of the current
    // context.
    GlExtensions m_gl;
    GLuint m_fbo = 0, m_fboColor = 0;  // 0: drawing straight into the window
    // The window itself is the target while it has the logical size and keeps alpha as the
    // framebuffer does (blends with the target's alpha then give the same picture); otherwise the
    // frame is drawn into m_fbo and scaled into the window on present, which costs a wait for
    // the whole frame and a copy.
    bool m_windowAlpha = false;
    // Decided again at each BeginScene and left alone until the next, so a resize in the middle of
    // a scene can't move the drawing to another target.
    bool m_direct = false;
    // Zero has two meanings: the window is the frame itself (m_direct), or there is no framebuffer
    // at all. Code that has to tell them apart also tests m_direct.
    GLuint FrameTarget() const { return m_direct ? 0 : m_fbo; }
    bool WindowIsFrame() const;
    int m_width = 1024, m_height = 768;
    bool m_windowed = true;
    std::string m_title;
    std::string m_rendererName;
    Uint64 m_timeBase = SDL_GetPerformanceCounter();

    Stage m_stage[2];
    bool m_stagesDirty = true;
    // What GL has now, so that a batch change costs only the calls that change something.
    struct GlUnit {
        bool enabled = false;
        GLuint bound = 0;
        // -1 can't equal a packed value made of non-negative fields, so the first textured draw on
        // a fresh context always sets the combiner.
        int combiner = -1;  // packed ops and arguments last set
    };
    GlUnit m_glUnit[2];
    // Tracks glActiveTexture only. The client-side unit for texture coordinates is separate, and
    // the functions that change it put it back to unit 0 before they return.
    int m_activeUnit = 0;
    // Unlike the stage states, these two and m_zWrite survive Close, and SetFixedState sends them
    // to a new context. They can therefore be set before Open.
    int m_srcBlend = BlendSrcAlpha, m_dstBlend = BlendInvSrcAlpha;
    bool m_zWrite = true;
    Scissor m_scissor;
    bool m_inScene = false;

    struct TextureInfo {
        int width = 0, height = 0;
        bool clamp = false;  // the addressing it was last given
    };
    // Keyed by GL texture name, which doubles as the id given to the engine. Being in this map is
    // what makes an id valid for binding, updating and deleting.
    std::unordered_map<uint32_t, TextureInfo> m_textures;
    // Grows to the largest quad batch drawn and is never trimmed. It holds no GL object, so it
    // stays usable across a Close and a new Open.
    std::vector<GLuint> m_quadIndices;
    // Where the vertex arrays point now, so a batch sets them only when that changes.
    const char* m_arrayBase = nullptr;
    bool m_arraysSet = false;
    bool m_stage1Coords = false;
    // Four frames ahead and a fence every fourth frame (up to eight frames queued, tens of
    // megabytes on a software driver): a fence at every frame made llvmpipe join its threads once
    // a frame, which halved its sprite throughput on a busy machine.
    FrameThrottle m_throttle{4, 4};
    bool m_unpaced = false;
    PresentPacer m_pacer{SteadySeconds, SleepSeconds};
};

bool SdlGlBackend::Open(const WindowConfig& config) {
    // Reopening starts from a released state. The size is stored next because CreateContext,
    // DisplayBounds and the framebuffer all read m_width and m_height.
    Close();
    m_width = config.width > 0 ? config.width : 1024;
    m_height = config.height > 0 ? config.height : 768;
    m_windowed = config.windowed;
    m_title = config.title;

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SDL_Log("Can't initialise SDL video: %s", SDL_GetError());
        return false;
    }
    // Set before anything else can fail, so that the Close calls below also shut the video
    // subsystem down again.
    m_videoInit = true;
    if (!CreateContext(config)) {
        Close();
        return false;
    }
    KeepFreedHeapForNextFrame();
    m_throttle.LoadFromContext();
    if (!m_gl.LoadAll()) {
        SDL_Log("OpenGL multitexturing is not available");
        Close();
        return false;
    }
    // glGetString may return null, and building a std::string from null is undefined, hence the
    // "?" fallbacks.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    m_rendererName = std::string(renderer ? renderer : "?") + ", OpenGL " + (version ? version : "?");

    // Ask before CreateFramebuffer, which leaves its framebuffer bound on success: the query
    // describes the bound framebuffer, and here the window's alpha is wanted.
    GLint alphaBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    m_windowAlpha = alphaBits >= 8;
    if (!CreateFramebuffer()) m_fbo = 0;
    m_direct = WindowIsFrame();
    // Must follow CreateFramebuffer, which binds a texture without going through the unit cache;
    // this call resets the cache to match GL.
    SetFixedState();
    // The engine draws unpaced; the present waits for the display (adaptive where offered: a late
    // frame is shown at once rather than a whole refresh later).
    m_unpaced = UnpacedPresents();
    if (m_unpaced)
        SDL_GL_SetSwapInterval(0);
    else if (SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);
    StartPacing();

    // The window was created hidden. Painting before showing it keeps undefined buffer contents
    // off the screen.
    PaintBlack();
    SDL_ShowWindow(m_window);
    ShowCursor(!config.hideMouse);
    SDL_StartTextInput();
    return true;
}

bool SdlGlBackend::CreateContext(const WindowConfig& config) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    // The window gets the logical size when windowed. In full screen it gets the bounds of display
    // 0, or the logical size again if SDL can't report them.
    SDL_Rect place = {int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), m_width, m_height};
    if (!config.windowed) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        place = DisplayBounds(0);
    }

    // First a 2.1 compatibility context as asked, with alpha so the window can be the frame
    // itself; then without alpha; failing both, whatever the driver offers by default.
    for (int attempt = 0; attempt < 3 && !m_context; attempt++) {
        // Attributes persist between attempts, so without the reset the alpha size of the first
        // attempt and the version request of the second would still apply to the third.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        if (attempt == 0) SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        if (attempt < 2) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        }
        // The GL attributes take effect when a window is created, so each attempt needs a new
        // window and not just another context.
        if (m_window) SDL_DestroyWindow(m_window);
        m_window = SDL_CreateWindow(m_title.c_str(), place.x, place.y, place.w, place.h, flags);
        if (!m_window) {
            SDL_Log("Can't create the window: %s", SDL_GetError());
            continue;
        }
        m_context = SDL_GL_CreateContext(m_window);
        if (!m_context) SDL_Log("Can't create an OpenGL context: %s", SDL_GetError());
    }
    // After three failures a window without a context may remain; Open then calls Close, which
    // destroys it.
    return m_context != nullptr && SDL_GL_MakeCurrent(m_window, m_context) == 0;
}

// Makes a texture of the logical size and attaches it as the colour target. Returns true with the
// framebuffer still bound; on an incomplete one it deletes both objects and zeroes both names, so
// FrameTarget falls back to the window.
bool SdlGlBackend::CreateFramebuffer() {
    if (!m_gl.HasFramebuffers()) return false;
    glGenTextures(1, &m_fboColor);
    glBindTexture(GL_TEXTURE_2D, m_fboColor);
    // GL's default minification filter expects mipmaps, and this texture has a single level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // GL_BGRA with the reversed 8-8-8-8 type matches the engine's ARGB words: 0xFF102030 is alpha
    // FF, red 10, green 20, blue 30. The null pointer allocates storage without filling it;
    // PaintBlack clears it later.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_width, m_height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    m_gl.GenFramebuffers(1, &m_fbo);
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    m_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_fboColor, 0);
    if (m_gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        m_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        m_gl.DeleteFramebuffers(1, &m_fbo);
        glDeleteTextures(1, &m_fboColor);
        m_fbo = m_fboColor = 0;
        return false;
    }
    return true;
}

// Brings a fresh context to the state the rest of the class assumes, and resets the caches to
// agree with it. The order matters at the end of the unit loop: unit 1 is active by then, so both
// selectors go back to unit 0 before m_activeUnit is set to 0.
void SdlGlBackend::SetFixedState() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    // Texels with zero alpha never reach the target, so they leave its alpha alone whatever the blend.
    glEnable(GL_ALPHA_TEST);
    // The threshold lies halfway between the two lowest 8-bit alphas: 0 fails, while 1/255 (about
    // 0.0039) is above 0.5/255 (about 0.0020) and passes.
    glAlphaFunc(GL_GREATER, 0.5f / 255.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);

    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // Stage 1's coordinates are read only while that stage samples (EnableStage1Coords).
    for (int unit = 0; unit < 2; unit++) {
        m_gl.ClientActiveTexture(GL_TEXTURE0 + unit);
        if (unit == 0)
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        else
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        m_gl.ActiveTexture(GL_TEXTURE0 + unit);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
    }
    m_gl.ActiveTexture(GL_TEXTURE0);
    m_gl.ClientActiveTexture(GL_TEXTURE0);
    m_activeUnit = 0;
    m_glUnit[0] = m_glUnit[1] = GlUnit();
    m_stage1Coords = false;
    m_arraysSet = false;

    // The modelview matrix stays identity, so vertices arrive in logical pixels and the projection
    // does all the work. Its depth range keeps z from -1 to 1; geometry beyond that is clipped
    // even with the depth test off.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Origin top-left; pixel edges on integer coordinates, so a quad from (0, 0) to (w, h) covers
    // exactly w x h pixels and maps texels one to one.
    glOrtho(0, m_width, m_height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);

    glBlendFunc(GlBlendFactor(m_srcBlend), GlBlendFactor(m_dstBlend));
    glDepthMask(m_zWrite ? GL_TRUE : GL_FALSE);
    m_stagesDirty = true;
}

void SdlGlBackend::Close() {
    // GL objects go first, while the context is still there to delete them; then the context, then
    // its window, then the video subsystem. The fields are zeroed on the way, so a second call
    // finds nothing to release.
    if (m_context) {
        for (auto& tex : m_textures) {
            GLuint name = tex.first;
            glDeleteTextures(1, &name);
        }
        if (m_fbo) m_gl.DeleteFramebuffers(1, &m_fbo);
        if (m_fboColor) glDeleteTextures(1, &m_fboColor);
        m_throttle.Reset();
        SDL_GL_MakeCurrent(m_window, nullptr);
        SDL_GL_DeleteContext(m_context);
    }
    m_textures.clear();
    m_fbo = m_fboColor = 0;
    // The vertex pointers belonged to the old context. Without this, SetArrays could see the same
    // base address again and skip setting them in the new one.
    m_arraysSet = false;
    m_direct = false;
    m_windowAlpha = false;
    m_context = nullptr;
    if (m_window) {
        SDL_StopTextInput();
        SDL_DestroyWindow(m_window);
    }
    m_window = nullptr;
    if (m_videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_videoInit = false;
    m_stage[0] = m_stage[1] = Stage();
    m_glUnit[0] = m_glUnit[1] = GlUnit();
    m_activeUnit = 0;
    m_scissor = Scissor();
    m_inScene = false;
    m_rendererName.clear();
    // Also run by Open: a new window starts as the one in front until SDL says otherwise.
    Platform::SetWindowFocused(true);
}

bool SdlGlBackend::SetWindowed(bool windowed) {
    if (!m_window) {
        m_windowed = windowed;
        return true;
    }
    if (!windowed) {
        // Uses the display the window is on now, so full screen doesn't jump to another monitor. A
        // negative index from SDL is handled by DisplayBounds.
        SDL_Rect place = DisplayBounds(SDL_GetWindowDisplayIndex(m_window));
        SDL_SetWindowPosition(m_window, place.x, place.y);
        SDL_SetWindowSize(m_window, place.w, place.h);
    }
    if (SDL_SetWindowFullscreen(m_window, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        SDL_Log("Can't switch the window mode: %s", SDL_GetError());
        return false;
    }
    m_windowed = windowed;
    if (windowed) {
        // The logical size can be restored only after leaving full screen, and the window is
        // centred last because centring depends on its size.
        SDL_SetWindowSize(m_window, m_width, m_height);
        SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    // Another mode may present differently: measure again.
    StartPacing();
    return true;
}

void SdlGlBackend::StartPacing() {
    SDL_DisplayMode mode;
    int display = m_window ? SDL_GetWindowDisplayIndex(m_window) : 0;
    // The rate stays 0 when the display mode can't be read, and SDL itself reports 0 for an
    // unspecified rate, so the pacer must be started with that value in mind.
    double hz = 0;
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0) hz = mode.refresh_rate;
    m_pacer.Start(hz, !m_unpaced);
}

SDL_Rect SdlGlBackend::DisplayBounds(int display) const {
    // The whole display, so that full screen covers it even where no window manager makes the
    // window full screen (a bare X server): SDL would then leave the window at its old size.
    SDL_Rect r = {0, 0, m_width, m_height};
    // The fallback is assigned again after a failed call so the result doesn't depend on what SDL
    // left in r.
    if (display < 0 || SDL_GetDisplayBounds(display, &r) != 0) r = SDL_Rect{0, 0, m_width, m_height};
    return r;
}

// In window units, the ones SDL uses for mouse positions. DrawableBox is in pixels, the ones GL
// uses; the two sizes can differ on a scaled display, so they are not interchangeable.
Letterbox SdlGlBackend::WindowBox() const {
    int w = m_width, h = m_height;
    if (m_window) SDL_GetWindowSize(m_window, &w, &h);
    return Letterbox::Fit(w, h, m_width, m_height);
}

Letterbox SdlGlBackend::DrawableBox() const {
    int w = m_width, h = m_height;
    if (m_window) SDL_GL_GetDrawableSize(m_window, &w, &h);
    return Letterbox::Fit(w, h, m_width, m_height);
}

void SdlGlBackend::PaintBlack() {
    if (!m_context) return;
    // The scissor test limits glClear too, so it has to be off for the bars to be painted.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    if (m_fbo) {
        m_gl.BindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glClear(GL_COLOR_BUFFER_BIT);
        m_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    int w = m_width, h = m_height;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    glViewport(0, 0, w, h);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(m_window);
    // The swap brings up another back buffer with undefined contents, so that one is cleared as
    // well. BindTarget and ApplyScissor then restore what drawing expects.
    glClear(GL_COLOR_BUFFER_BIT);
    BindTarget();
    ApplyScissor();
}

// Compares pixels, not window units: the direct path needs one drawable pixel per logical pixel in
// both directions, plus an alpha channel.
bool SdlGlBackend::WindowIsFrame() const {
    if (!m_windowAlpha || !m_window) return false;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(m_window, &dw, &dh);
    return dw == m_width && dh == m_height;
}

void SdlGlBackend::BindTarget() {
    // Binding the window's framebuffer is needed only if m_fbo exists, since otherwise nothing
    // else was ever bound and the entry point may be null.
    if (m_direct && m_fbo) m_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (FrameTarget()) {
        m_gl.BindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glViewport(0, 0, m_width, m_height);
    } else {
        Letterbox box = DrawableBox();
        int dw = m_width, dh = m_height;
        SDL_GL_GetDrawableSize(m_window, &dw, &dh);
        // Letterbox counts y from the top and GL from the bottom. With a drawable 1000 high and a
        // box at y 100 that is 700 high, the viewport starts at 1000 - 100 - 700 = 200.
        glViewport(box.x, dh - box.y - box.height, box.width, box.height);
    }
}

// Translates the stored logical rectangle to the current target. It depends on m_direct and the
// drawable size, so it is called again whenever BindTarget has run.
void SdlGlBackend::ApplyScissor() {
    if (!m_context) return;
    int x = 0, y = 0, w = m_width, h = m_height;
    if (m_scissor.enabled) {
        x = m_scissor.x;
        y = m_scissor.y;
        // glScissor rejects a negative size and would keep the old rectangle. Zero is valid and
        // clips everything away.
        w = m_scissor.width < 0 ? 0 : m_scissor.width;
        h = m_scissor.height < 0 ? 0 : m_scissor.height;
    }
    // Both targets have the logical size, so no scaling is needed, just the flip: with height 768,
    // y 100 and h 50 the GL row is 768 - 150 = 618.
    if (FrameTarget() || m_direct) {
        if (!m_scissor.enabled) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, m_height - (y + h), w, h);  // GL counts rows from the bottom
        return;
    }
    // Straight into the window: always clip to the picture, so clears leave the bars black.
    Letterbox box = DrawableBox();
    int dw = m_width, dh = m_height;
    SDL_GL_GetDrawableSize(m_window, &dw, &dh);
    double sx = double(box.width) / m_width, sy = double(box.height) / m_height;
    // Both edges are scaled and rounded, rather than one edge and the width, so touching
    // rectangles stay touching. At scale 1.5, x 1 with w 1 gives 2 to 3, and its neighbour at x 2
    // starts at 3.
    int x0 = box.x + int(x * sx + 0.5), x1 = box.x + int((x + w) * sx + 0.5);
    int y0 = box.y + int(y * sy + 0.5), y1 = box.y + int((y + h) * sy + 0.5);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, dh - y1, x1 - x0, y1 - y0);
}

void SdlGlBackend::BeginScene() {
    if (!m_context) return;
    m_inScene = true;
    // Must come before FrameTarget is asked, as its answer depends on m_direct.
    m_direct = WindowIsFrame();
    if (!FrameTarget() && !m_direct) {
        // The bars around the picture.
        glDisable(GL_SCISSOR_TEST);
        int dw = m_width, dh = m_height;
        SDL_GL_GetDrawableSize(m_window, &dw, &dh);
        glViewport(0, 0, dw, dh);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    BindTarget();
    ApplyScissor();
}

// Clears the area left by ApplyScissor. glClear ignores the viewport, so in a scaled window the
// scissor alone protects the bars.
void SdlGlBackend::Clear(uint32_t argb) {
    if (!m_context) return;
    glClearColor(GETR(argb) / 255.0f, GETG(argb) / 255.0f, GETB(argb) / 255.0f, GETA(argb) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Copies the off-screen frame into the window if one is used, swaps, then lets the throttle and
// the pacer hold the caller back. Both count presents, so they run once per swap.
void SdlGlBackend::EndScene() {
    if (!m_context) return;
    m_inScene = false;
    if (FrameTarget()) {
        int dw = m_width, dh = m_height;
        SDL_GL_GetDrawableSize(m_window, &dw, &dh);
        Letterbox box = Letterbox::Fit(dw, dh, m_width, m_height);
        m_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
        m_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The scissor test would clip both the clear and the blit to the engine's last rectangle.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, dw, dh);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // At the logical size pixels map one to one and GL_NEAREST copies them unchanged; at any
        // other size GL_LINEAR smooths the scaling.
        bool exact = box.width == m_width && box.height == m_height;
        int y0 = dh - box.y - box.height;
        m_gl.BlitFramebuffer(0, 0, m_width, m_height, box.x, y0, box.x + box.width, y0 + box.height,
                             GL_COLOR_BUFFER_BIT, exact ? GL_NEAREST : GL_LINEAR);
        m_gl.BindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    }
    SDL_GL_SwapWindow(m_window);
    m_throttle.FramePresented();
    m_pacer.FramePresented();
    // The present changed the viewport and scissor, so they are restored for clears or draws that
    // come before the next BeginScene.
    BindTarget();
    ApplyScissor();
}

// Blend and depth-write states go to GL at once, or wait in their fields for SetFixedState when no
// context exists. Stage states are only recorded here, and the shared exit marks them for
// ApplyStages.
void SdlGlBackend::SetRenderState(RenderState state, int value) {
    switch (state) {
        case RenderState::SrcBlend:
        case RenderState::DestBlend:
            (state == RenderState::SrcBlend ? m_srcBlend : m_dstBlend) = value;
            // GL takes both factors in one call, so changing one sends the other along unchanged.
            if (m_context) glBlendFunc(GlBlendFactor(m_srcBlend), GlBlendFactor(m_dstBlend));
            return;
        case RenderState::ZWrite:
            m_zWrite = value != 0;
            if (m_context) glDepthMask(m_zWrite ? GL_TRUE : GL_FALSE);
            return;
        case RenderState::Stage0ColorOp: m_stage[0].colorOp = value; break;
        case RenderState::Stage1ColorOp: m_stage[1].colorOp = value; break;
        case RenderState::Stage1ColorArg1: m_stage[1].colorArg1 = value; break;
        case RenderState::Stage1ColorArg2: m_stage[1].colorArg2 = value; break;
        case RenderState::Stage1AlphaOp: m_stage[1].alphaOp = value; break;
        case RenderState::Stage1AlphaArg1: m_stage[1].alphaArg1 = value; break;
        case RenderState::Stage0AddressClamp: m_stage[0].clamp = value != 0; break;
        case RenderState::Stage1AddressClamp: m_stage[1].clamp = value != 0; break;
    }
    m_stagesDirty = true;
}

void SdlGlBackend::BindTexture(int stage, uint32_t id) {
    if (stage < 0 || stage > 1) return;
    // A texture this backend never made (or already deleted) draws as none.
    if (id && !m_textures.count(id)) id = 0;
    // Rebinding the same texture leaves the dirty flag alone, so a run of draws with one texture
    // skips ApplyStages.
    if (m_stage[stage].texture == id) return;
    m_stage[stage].texture = id;
    m_stagesDirty = true;
}

void SdlGlBackend::SetTextureTransform(int stage, const float* matrix16) {
    if (!m_context || stage < 0 || stage > 1) return;
    // GL keeps a separate texture matrix for each unit, so the unit must be selected before the
    // load. A null matrix means identity. The matrix mode goes back to modelview, as SetFixedState
    // left it.
    SelectUnit(stage);
    glMatrixMode(GL_TEXTURE);
    if (matrix16)
        glLoadMatrixf(matrix16);
    else
        glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

void SdlGlBackend::SetScissor(bool enabled, int x, int y, int width, int height) {
    m_scissor.enabled = enabled;
    m_scissor.x = x;
    m_scissor.y = y;
    m_scissor.width = width;
    m_scissor.height = height;
    // Outside a scene the rectangle is just stored; BeginScene applies it once the target is
    // known.
    if (m_inScene) ApplyScissor();
}

// Acts on the texture bound to the active unit, so it is called straight after BindOnUnit with the
// same id.
void SdlGlBackend::AddressTexture(uint32_t id, bool clamp) {
    // Addressing is a stage state to the engine but a texture parameter to GL: set it on the
    // texture just bound whenever it differs from what that texture last had.
    auto it = m_textures.find(id);
    if (it == m_textures.end() || it->second.clamp == clamp) return;
    it->second.clamp = clamp;
    GLint mode = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

void SdlGlBackend::SelectUnit(int unit) {
    if (m_activeUnit == unit) return;
    m_gl.ActiveTexture(GL_TEXTURE0 + unit);
    m_activeUnit = unit;
}

void SdlGlBackend::BindOnUnit(int unit, GLuint name) {
    // Selected even when the cached binding already matches, because callers go on to change or
    // upload to the texture on the active unit.
    SelectUnit(unit);
    if (m_glUnit[unit].bound == name) return;
    glBindTexture(GL_TEXTURE_2D, name);
    m_glUnit[unit].bound = name;
}

// Walks both units and sends only what differs from m_glUnit. A disabled unit keeps its old
// binding and combiner in the cache, so enabling it again with the same settings costs one call.
void SdlGlBackend::ApplyStages() {
    for (int unit = 0; unit < 2; unit++) {
        const Stage& st = m_stage[unit];
        GlUnit& gl = m_glUnit[unit];
        // An untextured stage passes its input on: untextured quads draw their vertex colour.
        bool enabled = st.texture != 0 && (unit == 0 || st.colorOp != OpDisable);
        if (enabled != gl.enabled) {
            SelectUnit(unit);
            if (enabled)
                glEnable(GL_TEXTURE_2D);
            else
                glDisable(GL_TEXTURE_2D);
            gl.enabled = enabled;
        }
        if (!enabled) continue;
        BindOnUnit(unit, st.texture);
        AddressTexture(st.texture, st.clamp);
        // Packs the settings into one int, four bits apart, so a single comparison finds any
        // change. For example colorOp 2, colorArg1 1 and the rest 0 give 0x12. Each value has to
        // fit in four bits, or different settings could look equal. Unit 0 needs just its colour
        // op, since its sources and alpha op are fixed below.
        int combiner = unit == 0 ? st.colorOp
                                 : st.colorOp | st.colorArg1 << 4 | st.colorArg2 << 8 | st.alphaOp << 12 |
                                       st.alphaArg1 << 16;
        if (combiner == gl.combiner) continue;
        SelectUnit(unit);
        if (unit == 0) {
            SetCombiner(false, st.colorOp, GL_TEXTURE, GL_PRIMARY_COLOR);
            // Unit 0's alpha is always texture alpha times vertex alpha, whatever its colour op.
            SetCombiner(true, OpModulate, GL_TEXTURE, GL_PRIMARY_COLOR);
        } else {
            SetCombiner(false, st.colorOp, GlCombineSource(st.colorArg1), GlCombineSource(st.colorArg2));
            SetCombiner(true, st.alphaOp, GlCombineSource(st.alphaArg1), GL_PREVIOUS);
        }
        gl.combiner = combiner;
    }
    m_stagesDirty = false;
}

// Records addresses only; GL reads the vertices at each draw call. New contents in the same array
// therefore need no new call, and a different array must come through here.
void SdlGlBackend::SetArrays(const char* base) {
    if (m_arraysSet && base == m_arrayBase) return;
    const GLsizei stride = sizeof(hgeVertex);
    glVertexPointer(3, GL_FLOAT, stride, base + offsetof(hgeVertex, x));
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + offsetof(hgeVertex, col));
    // glTexCoordPointer applies to the selected client unit. Unit 1 is set first so that unit 0 is
    // the one left selected.
    m_gl.ClientActiveTexture(GL_TEXTURE1);
    glTexCoordPointer(2, GL_FLOAT, stride, base + offsetof(hgeVertex, tx2));
    m_gl.ClientActiveTexture(GL_TEXTURE0);
    glTexCoordPointer(2, GL_FLOAT, stride, base + offsetof(hgeVertex, tx));
    m_arrayBase = base;
    m_arraysSet = true;
}

void SdlGlBackend::EnableStage1Coords(bool on) {
    if (on == m_stage1Coords) return;
    m_gl.ClientActiveTexture(GL_TEXTURE1);
    if (on)
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    else
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    m_gl.ClientActiveTexture(GL_TEXTURE0);
    m_stage1Coords = on;
}

void SdlGlBackend::DrawQuads(int primCount) {
    // Each quad as the triangles 0-1-2 and 2-3-0, the split the engine's index buffer makes.
    const size_t quads = size_t(primCount);
    // Existing indices never change, so only the missing quads are added. Quad 1 starts at vertex
    // 4 and adds 4, 5, 6, 6, 7, 4.
    if (m_quadIndices.size() < quads * 6) {
        for (size_t q = m_quadIndices.size() / 6; q < quads; q++) {
            GLuint v = GLuint(q * 4);
            GLuint idx[6] = {v, v + 1, v + 2, v + 2, v + 3, v};
            m_quadIndices.insert(m_quadIndices.end(), idx, idx + 6);
        }
    }
    // The index pointer is passed afresh on each call, so a reallocation while growing leaves no
    // stale address behind.
    glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_INT, m_quadIndices.data());
}

// Brings GL up to date, then draws primCount primitives from the start of the array. The array
// must hold 2, 3 or 4 vertices per primitive according to primType; an unknown type draws nothing.
void SdlGlBackend::Draw(int primType, const hgeVertex* vertices, int primCount) {
    if (!m_context || !vertices || primCount <= 0) return;
    const int perPrim = primType == HGEPRIM_LINES     ? 2
                        : primType == HGEPRIM_TRIPLES ? 3
                        : primType == HGEPRIM_QUADS   ? 4
                                                      : 0;
    if (!perPrim) return;
    // Goes before EnableStage1Coords, which reads the enabled flag that ApplyStages updates.
    if (m_stagesDirty) ApplyStages();
    // Stage 1's coordinates are fetched only while that stage samples.
    EnableStage1Coords(m_glUnit[1].enabled);
    // The engine hands the same vertex array every time: the pointers are set once.
    SetArrays(reinterpret_cast<const char*>(vertices));

    const GLsizei count = GLsizei(primCount) * perPrim;

    switch (primType) {
        case HGEPRIM_LINES:
            glDrawArrays(GL_LINES, 0, count);
            break;
        case HGEPRIM_TRIPLES:
            glDrawArrays(GL_TRIANGLES, 0, count);
            break;
        // Quads only: other types were turned away when perPrim came out as 0.
        default:
            DrawQuads(primCount);
            break;
    }
}

// Returns the GL name as the id, or 0 on failure. glGenTextures never hands out 0, so it can stand
// for no texture throughout the class.
uint32_t SdlGlBackend::CreateTexture(int width, int height, const uint32_t* argb) {
    if (!m_context || width <= 0 || height <= 0) return 0;
    // Errors stay queued until read. Emptying the queue first makes the check after the upload
    // speak for this texture alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    BindOnUnit(0, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Repeat has to agree with the default clamp = false in TextureInfo: AddressTexture compares
    // with that field and would skip the call if the two started out different.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
    bool ok = glGetError() == GL_NO_ERROR;
    // Stage 0 may have had another texture bound; rebind it before the next draw.
    m_stagesDirty = true;
    if (!ok) {  // larger than the driver allows, or out of memory
        // Bound to 0 through the helper so that the cache doesn't keep a name GL is about to free
        // and may give out again.
        BindOnUnit(0, 0);
        glDeleteTextures(1, &name);
        return 0;
    }
    TextureInfo& info = m_textures[name];
    info.width = width;
    info.height = height;
    return name;
}

// Copies a rectangle of ARGB words into an existing texture, clipped to its bounds. pitchPixels is
// the distance between source rows in pixels, and a value below width is taken to mean tightly
// packed rows.
void SdlGlBackend::UpdateTexture(uint32_t id, int x, int y, int width, int height, const uint32_t* argb,
                                 int pitchPixels) {
    auto it = m_textures.find(id);
    if (!m_context || !argb || it == m_textures.end()) return;
    if (pitchPixels < width) pitchPixels = width;
    // Only the part inside the texture; GL would refuse the whole update.
    if (x < 0) {
        // x is negative, so this moves the source forward: x -3 with width 10 skips 3 pixels and
        // leaves width 7 at x 0. The pitch keeps its value, since the source rows are as far apart
        // as before.
        argb -= x;
        width += x;
        x = 0;
    }
    if (y < 0) {
        // Skips whole source rows: y -2 with a pitch of 16 moves 32 pixels on. The ptrdiff_t makes
        // the product wide enough for large sources on 64-bit systems.
        argb -= ptrdiff_t(y) * pitchPixels;
        height += y;
        y = 0;
    }
    if (x + width > it->second.width) width = it->second.width - x;
    if (y + height > it->second.height) height = it->second.height - y;
    if (width <= 0 || height <= 0) return;
    BindOnUnit(0, id);
    // Row length tells GL the source pitch when rows are longer than the part copied, which also
    // happens when clipping narrowed it. It is put back to 0 so that later uploads read packed
    // rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pitchPixels > width ? pitchPixels : 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    m_stagesDirty = true;
}

void SdlGlBackend::DeleteTexture(uint32_t id) {
    auto it = m_textures.find(id);
    if (!m_context || it == m_textures.end()) return;
    GLuint name = id;
    glDeleteTextures(1, &name);  // GL unbinds it wherever it was bound
    // GL may give the freed name to the next texture. A cached binding left in place would then
    // make BindOnUnit skip binding the new one.
    for (GlUnit& gl : m_glUnit)
        if (gl.bound == name) gl.bound = 0;
    m_textures.erase(it);
    for (Stage& st : m_stage)
        if (st.texture == id) st.texture = 0;
    m_stagesDirty = true;
}

// Returns the picture as ARGB words, top row first. From the framebuffer it has the logical size;
// from a scaled window it has the box's size, so callers must use the width and height returned.
// When the window is the target, read before EndScene, because a swap leaves the back buffer
// undefined.
bool SdlGlBackend::ReadPixels(std::vector<uint32_t>& argb, int& width, int& height) {
    if (!m_context) return false;
    int x = 0, y = 0;
    width = m_width;
    height = m_height;
    if (FrameTarget()) {
        m_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    } else {
        // Without our own target the picture is in the window's back buffer, at its scale.
        Letterbox box = DrawableBox();
        int dw = m_width, dh = m_height;
        SDL_GL_GetDrawableSize(m_window, &dw, &dh);
        x = box.x;
        y = dh - box.y - box.height;
        width = box.width;
        height = box.height;
        glReadBuffer(GL_BACK);
    }
    if (width <= 0 || height <= 0) return false;
    argb.resize(size_t(width) * size_t(height));
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb.data());
    // GL gives the bottom row first.
    std::vector<uint32_t> row(static_cast<size_t>(width));
    // Swaps rows from both ends towards the middle. With 5 rows it swaps 0 with 4 and 1 with 3,
    // and row 2 stays where it is.
    for (int top = 0, bottom = height - 1; top < bottom; top++, bottom--) {
        uint32_t* a = &argb[size_t(top) * width];
        uint32_t* b = &argb[size_t(bottom) * width];
        std::memcpy(row.data(), a, width * sizeof(uint32_t));
        std::memcpy(a, b, width * sizeof(uint32_t));
        std::memcpy(b, row.data(), width * sizeof(uint32_t));
    }
    // Only the read binding was changed above; binding GL_FRAMEBUFFER puts read and draw back on
    // the same target.
    if (FrameTarget()) m_gl.BindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    return true;
}

void SdlGlBackend::MouseToLogical(int wx, int wy, float* x, float* y) const {
    WindowBox().ToLogical(float(wx), float(wy), m_width, m_height, x, y);
}

// The inverse of MouseToLogical, using the same WindowBox. The result is truncated to whole window
// units, so a round trip may land slightly off in a scaled window.
void SdlGlBackend::WarpMouse(float x, float y) {
    if (!m_window) return;
    float wx, wy;
    WindowBox().ToWindow(x, y, m_width, m_height, &wx, &wy);
    SDL_WarpMouseInWindow(m_window, int(wx), int(wy));
}

void SdlGlBackend::AppendKey(const SDL_KeyboardEvent& key, std::vector<BackendEvent>& out) {
    bool numLock = (SDL_GetModState() & KMOD_NUM) != 0;
    int vk = VirtualKeyFromSdl(key.keysym.sym, key.keysym.scancode, numLock);
    // Keys without a virtual-key code are dropped, so the engine sees neither their press nor
    // their release.
    if (!vk) return;
    BackendEvent ev;
    ev.type = key.type == SDL_KEYDOWN ? BackendEvent::KeyDown : BackendEvent::KeyUp;
    ev.key = vk;
    ev.repeat = key.repeat != 0;
    int mx = 0, my = 0;
    // SDL's key events carry no pointer position, so the present one is added, in logical
    // coordinates like those of the mouse events.
    SDL_GetMouseState(&mx, &my);
    MouseToLogical(mx, my, &ev.x, &ev.y);
    out.push_back(ev);
}

int ButtonKey(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return HGEK_LBUTTON;
        case SDL_BUTTON_RIGHT: return HGEK_RBUTTON;
        case SDL_BUTTON_MIDDLE: return HGEK_MBUTTON;
        // Zero tells PollEvents to drop the press or release of any other button.
        default: return 0;
    }
}

// Empties SDL's queue and appends to out without clearing it. Each pass starts with a fresh event,
// so no field carries over from the one before.
void SdlGlBackend::PollEvents(std::vector<BackendEvent>& out) {
    if (!m_videoInit) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        BackendEvent ev;
        switch (e.type) {
            case SDL_QUIT:  // the window's close button, or SIGTERM / SIGINT
                ev.type = BackendEvent::CloseRequested;
                out.push_back(ev);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                AppendKey(e.key, out);
                break;
            case SDL_TEXTINPUT:
                ev.type = BackendEvent::Text;
                ev.text = e.text.text;
                out.push_back(ev);
                break;
            case SDL_MOUSEMOTION:
                ev.type = BackendEvent::MouseMove;
                MouseToLogical(e.motion.x, e.motion.y, &ev.x, &ev.y);
                out.push_back(ev);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                ev.key = ButtonKey(e.button.button);
                if (!ev.key) break;
                ev.type = e.type == SDL_MOUSEBUTTONDOWN ? BackendEvent::MouseButtonDown : BackendEvent::MouseButtonUp;
                MouseToLogical(e.button.x, e.button.y, &ev.x, &ev.y);
                out.push_back(ev);
                break;
            case SDL_MOUSEWHEEL: {
                // A flipped wheel reports its values negated, as with natural scrolling; negating
                // again gives one direction for all. Purely horizontal movement has y 0 and is
                // dropped.
                int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                if (!y) break;
                ev.type = BackendEvent::MouseWheel;
                ev.wheel = y;
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                MouseToLogical(mx, my, &ev.x, &ev.y);
                out.push_back(ev);
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        ev.type = BackendEvent::FocusGained;
                        // Updated here as well as in the event, so the platform-wide focus flag is
                        // already right when the caller gets to the event.
                        Platform::SetWindowFocused(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        ev.type = BackendEvent::FocusLost;
                        Platform::SetWindowFocused(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED: ev.type = BackendEvent::Minimized; break;
                    case SDL_WINDOWEVENT_RESTORED: ev.type = BackendEvent::Restored; break;
                    case SDL_WINDOWEVENT_EXPOSED: ev.type = BackendEvent::Exposed; break;
                    case SDL_WINDOWEVENT_ENTER: ev.type = BackendEvent::MouseEnter; break;
                    case SDL_WINDOWEVENT_LEAVE: ev.type = BackendEvent::MouseLeave; break;
                    // Inside this inner switch, continue goes on with the while loop, which skips
                    // the push below for window events the engine has no type for.
                    default: continue;
                }
                out.push_back(ev);
                break;
            default:
                break;
        }
    }
}

}  // namespace

// The caller owns the result. It has no window yet: Open must succeed before anything can be
// drawn.
std::unique_ptr<Backend> CreateSdlGlBackend() { return std::unique_ptr<Backend>(new SdlGlBackend()); }

}  // namespace Video
