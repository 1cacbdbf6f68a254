// The 2D engine interface that all game code draws, reads input and keeps time through.
// The names are the engine's own; the implementation (HGE_Impl) runs on a video backend
// (SDL2 + OpenGL, or the recording Null backend used by tests).
#pragma once

#include <cstdint>

#define HGE_VERSION 0x180

typedef uint32_t DWORD;
typedef uint16_t WORD;
typedef uint8_t BYTE;

// Handles are 32-bit, 0 means none.
typedef DWORD HTEXTURE;
// The handle types are the same integer to the compiler, so passing an HTARGET where an HTEXTURE
// is wanted compiles without complaint.
typedef DWORD HTARGET;
typedef DWORD HEFFECT;
typedef DWORD HMUSIC;
typedef DWORD HSTREAM;
typedef DWORD HCHANNEL;
// Native handles: the window and cursor are opaque pointers on this platform.
typedef void* HWND;
typedef void* HCURSOR;

#ifndef HGE_CALL
#define HGE_CALL
#endif

// Colours are 32-bit ARGB.
#define ARGB(a, r, g, b) ((DWORD(a) << 24) + (DWORD(r) << 16) + (DWORD(g) << 8) + DWORD(b))
// The mask follows the shift, so a signed col with its top bit set still gives 0 to 255:
// GETA(0xFF804020) is 0xFF, GETR 0x80, GETG 0x40 and GETB 0x20.
#define GETA(col) (((col) >> 24) & 0xFF)
#define GETR(col) (((col) >> 16) & 0xFF)
#define GETG(col) (((col) >> 8) & 0xFF)
#define GETB(col) ((col)&0xFF)
// Yields a new colour and leaves col alone: SETA(0xFF102030, 0x80) is 0x80102030. The channel is
// cleared and the new value added, so it must stay within 0 to 255; SETB(0xFF000000, 256) would
// give 0xFF000100, a change in green.
#define SETA(col, a) (((col)&0x00FFFFFF) + (DWORD(a) << 24))
#define SETR(col, r) (((col)&0xFF00FFFF) + (DWORD(r) << 16))
#define SETG(col, g) (((col)&0xFFFF00FF) + (DWORD(g) << 8))
#define SETB(col, b) (((col)&0xFFFFFF00) + DWORD(b))

// Blend mode word. Without BLEND_EXPLICIT: bit 1 colour add, bit 2 alpha blend, bit 4 z-write.
#define BLEND_COLORADD 1
// The names with value 0 only state the choice; test the opposite bit, as (blend & BLEND_COLORMUL)
// is 0 for every mode.
#define BLEND_COLORMUL 0
#define BLEND_ALPHABLEND 2
#define BLEND_ALPHAADD 0
#define BLEND_ZWRITE 4
#define BLEND_NOZWRITE 0
#define BLEND_DEFAULT (BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE)
#define BLEND_DEFAULT_Z (BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_ZWRITE)
// With BLEND_EXPLICIT the factors are named by the bits below (first bit found wins).
#define BLEND_EXPLICIT 0x8
// Source factors take bits 0x10 to 0x2000 and destination factors 0x4000 to 0x800000. One of each
// goes with BLEND_EXPLICIT: adding by source alpha is 0x8 | 0x100 | 0x8000 = 0x8108.
#define BLEND_SRC_ZERO 0x10
#define BLEND_SRC_ONE 0x20
#define BLEND_SRC_SRCCOLOR 0x40
#define BLEND_SRC_INVSRCCOLOR 0x80
#define BLEND_SRC_SRCALPHA 0x100
#define BLEND_SRC_INVSRCALPHA 0x200
#define BLEND_SRC_DESTALPHA 0x400
#define BLEND_SRC_INVDESTALPHA 0x800
#define BLEND_SRC_DESTCOLOR 0x1000
#define BLEND_SRC_INVDESTCOLOR 0x2000
// Same order as the source factors, ten bits higher: BLEND_SRC_ONE << 10 is BLEND_DST_ONE.
#define BLEND_DST_ZERO 0x4000
#define BLEND_DST_ONE 0x8000
#define BLEND_DST_SRCCOLOR 0x10000
#define BLEND_DST_INVSRCCOLOR 0x20000
#define BLEND_DST_SRCALPHA 0x40000
#define BLEND_DST_INVSRCALPHA 0x80000
#define BLEND_DST_DESTALPHA 0x100000
#define BLEND_DST_INVDESTALPHA 0x200000
#define BLEND_DST_DESTCOLOR 0x400000
#define BLEND_DST_INVDESTCOLOR 0x800000

// Each kind of value has its own enum, and System_SetState and System_GetState pick the virtual
// function by that type. The state numbers do not repeat between the five enums; keep it so when
// adding one. The FORCE_DWORD entry makes the enum's range need a 32-bit integer.
enum hgeBoolState {
    HGE_WINDOWED = 1,
    HGE_ZBUFFER = 2,
    HGE_TEXTUREFILTER = 3,
    HGE_USESOUND = 4,
    HGE_DONTSUSPEND = 5,
    HGE_HIDEMOUSE = 6,
    HGE_SHOWSPLASH = 7,
    HGE_TEXTURECLAMP = 51,
    HGE_FRAMEPACING = 52,
    HGEBOOLSTATE_FORCE_DWORD = 0x7FFFFFFF
};

enum hgeFuncState {
    HGE_FRAMEFUNC = 8,
    HGE_RENDERFUNC = 9,
    HGE_FOCUSLOSTFUNC = 10,
    HGE_FOCUSGAINFUNC = 11,
    HGE_GFXRESTOREFUNC = 12,
    HGE_EXITFUNC = 13,
    HGE_WINDOWEDCHANGEDFUNC = 14,  // after every windowed toggle; not readable
    HGE_CANSWITCHWINDOWEDFUNC = 53,  // asked before a windowed toggle; false vetoes; not readable
    HGEFUNCSTATE_FORCE_DWORD = 0x7FFFFFFF
};

enum hgeHwndState {
    HGE_HWND = 15,
    HGE_HWNDPARENT = 16,
    HGEHWNDSTATE_FORCE_DWORD = 0x7FFFFFFF
};

enum hgeIntState {
    HGE_SCREENWIDTH = 17,
    HGE_SCREENHEIGHT = 18,
    HGE_SCREENBPP = 19,
    HGE_SAMPLERATE = 20,
    HGE_FXVOLUME = 21,
    HGE_MUSVOLUME = 22,
    HGE_STREAMVOLUME = 23,
    HGE_FPS = 24,
    HGE_POWERSTATUS = 25,
    HGE_ICON = 26,
    HGEINTSTATE_FORCE_DWORD = 0x7FFFFFFF
};

enum hgeStringState {
    HGE_TITLE = 27,
    HGE_INIFILE = 28,
    HGE_LOGFILE = 29,
    HGESTRINGSTATE_FORCE_DWORD = 0x7FFFFFFF
};

#define HGEFPS_UNLIMITED 0
#define HGEFPS_VSYNC -1

// Every callback answers a bool (the frame function: true ends the main loop).
typedef bool (*hgeCallback)();

// Primitive types: the number is the vertex count of one primitive.
#define HGEPRIM_LINES 2
#define HGEPRIM_TRIPLES 3
#define HGEPRIM_QUADS 4

// 32 bytes: position, colour and two texture-coordinate sets.
struct hgeVertex {
    float x, y;
    float z;
    DWORD col;
    // Fractions of the texture size, not pixels, as hgeAnimation::SetFrame computes them: x 64 in
    // a texture 256 wide is 0.25.
    float tx, ty;
    float tx2, ty2;
    hgeVertex() : x(0), y(0), z(0), col(0), tx(0), ty(0), tx2(0), ty2(0) {}
};

struct hgeTriple {
    hgeVertex v[3];
    HTEXTURE tex;
    int blend;
    // The starting blend 0 is colour multiply with alpha add and no z-write, not BLEND_DEFAULT, so
    // set blend when ordinary transparency is wanted.
    hgeTriple() : tex(0), blend(0) {}
};

// v: top-left, top-right, bottom-right, bottom-left.
struct hgeQuad {
    hgeVertex v[4];
    HTEXTURE tex;
    int blend;
    HTEXTURE tex2;
    int blend2;
    float offsetX, offsetY;
    float scaleX, scaleY;
    hgeQuad() : tex(0), blend(0), tex2(0), blend2(0), offsetX(0), offsetY(0), scaleX(1.0f), scaleY(1.0f) {}
};

// Input event types.
#define INPUT_KEYDOWN 1
// Types are plain numbers to compare with ==, while the HGEINP_ flags are bits to test with &.
#define INPUT_KEYUP 2
#define INPUT_MBUTTONDOWN 3
#define INPUT_MBUTTONUP 4
#define INPUT_MOUSEMOVE 5
#define INPUT_MOUSEWHEEL 6

// Input event flags.
#define HGEINP_SHIFT 1
#define HGEINP_CTRL 2
#define HGEINP_ALT 4
#define HGEINP_CAPSLOCK 8
#define HGEINP_SCROLLLOCK 16
#define HGEINP_NUMLOCK 32
#define HGEINP_REPEAT 64

// Has no constructor, so a local one holds indeterminate values until it has been filled.
struct hgeInputEvent {
    int type;   // INPUT_*
    int key;    // key code (HGEK_*)
    int flags;  // HGEINP_*
    // One byte per character: 'ą' is 0xB9 here, so the text needs converting before it is joined
    // with UTF-8.
    int chr;    // typed character, Windows-1250
    int wheel;  // wheel shift
    float x;    // mouse position
    float y;
};

// Key codes: Windows virtual-key codes.
#define HGEK_LBUTTON 0x01
#define HGEK_RBUTTON 0x02
#define HGEK_MBUTTON 0x04
#define HGEK_ESCAPE 0x1B
#define HGEK_BACKSPACE 0x08
#define HGEK_TAB 0x09
#define HGEK_ENTER 0x0D
#define HGEK_SPACE 0x20
#define HGEK_SHIFT 0x10
#define HGEK_CTRL 0x11
#define HGEK_ALT 0x12
#define HGEK_LWIN 0x5B
#define HGEK_RWIN 0x5C
#define HGEK_APPS 0x5D
#define HGEK_PAUSE 0x13
#define HGEK_CAPSLOCK 0x14
#define HGEK_NUMLOCK 0x90
#define HGEK_SCROLLLOCK 0x91
#define HGEK_PGUP 0x21
#define HGEK_PGDN 0x22
#define HGEK_HOME 0x24
#define HGEK_END 0x23
#define HGEK_INSERT 0x2D
#define HGEK_DELETE 0x2E
#define HGEK_LEFT 0x25
#define HGEK_UP 0x26
#define HGEK_RIGHT 0x27
#define HGEK_DOWN 0x28
// Digits and capital letters have their ASCII codes: HGEK_0 + 7 is '7' (0x37). A lower-case 'a'
// (0x61) is the code of HGEK_NUMPAD1, so turn letters to upper case before using them as key
// codes.
#define HGEK_0 0x30
#define HGEK_1 0x31
#define HGEK_2 0x32
#define HGEK_3 0x33
#define HGEK_4 0x34
#define HGEK_5 0x35
#define HGEK_6 0x36
#define HGEK_7 0x37
#define HGEK_8 0x38
#define HGEK_9 0x39
#define HGEK_A 0x41
#define HGEK_B 0x42
#define HGEK_C 0x43
#define HGEK_D 0x44
#define HGEK_E 0x45
#define HGEK_F 0x46
#define HGEK_G 0x47
#define HGEK_H 0x48
#define HGEK_I 0x49
#define HGEK_J 0x4A
#define HGEK_K 0x4B
#define HGEK_L 0x4C
#define HGEK_M 0x4D
#define HGEK_N 0x4E
#define HGEK_O 0x4F
#define HGEK_P 0x50
#define HGEK_Q 0x51
#define HGEK_R 0x52
#define HGEK_S 0x53
#define HGEK_T 0x54
#define HGEK_U 0x55
#define HGEK_V 0x56
#define HGEK_W 0x57
#define HGEK_X 0x58
#define HGEK_Y 0x59
#define HGEK_Z 0x5A
// Named for the US keyboard; on other layouts the key with this code may bear another character,
// so typed text should come from Input_GetChar or hgeInputEvent::chr.
#define HGEK_GRAVE 0xC0
#define HGEK_MINUS 0xBD
#define HGEK_EQUALS 0xBB
#define HGEK_BACKSLASH 0xDC
#define HGEK_LBRACKET 0xDB
#define HGEK_RBRACKET 0xDD
#define HGEK_SEMICOLON 0xBA
#define HGEK_APOSTROPHE 0xDE
#define HGEK_COMMA 0xBC
#define HGEK_PERIOD 0xBE
#define HGEK_SLASH 0xBF
#define HGEK_NUMPAD0 0x60
#define HGEK_NUMPAD1 0x61
#define HGEK_NUMPAD2 0x62
#define HGEK_NUMPAD3 0x63
#define HGEK_NUMPAD4 0x64
#define HGEK_NUMPAD5 0x65
#define HGEK_NUMPAD6 0x66
#define HGEK_NUMPAD7 0x67
#define HGEK_NUMPAD8 0x68
#define HGEK_NUMPAD9 0x69
#define HGEK_MULTIPLY 0x6A
#define HGEK_DIVIDE 0x6F
#define HGEK_ADD 0x6B
#define HGEK_SUBTRACT 0x6D
#define HGEK_DECIMAL 0x6E
#define HGEK_F1 0x70
#define HGEK_F2 0x71
#define HGEK_F3 0x72
#define HGEK_F4 0x73
#define HGEK_F5 0x74
#define HGEK_F6 0x75
#define HGEK_F7 0x76
#define HGEK_F8 0x77
#define HGEK_F9 0x78
#define HGEK_F10 0x79
#define HGEK_F11 0x7A
#define HGEK_F12 0x7B

// The engine interface. One shared object, counted: hgeCreate raises the count, Release lowers it.
class HGE {
public:
    // Gives back one hgeCreate. Callers cannot use delete on an HGE pointer instead, because the
    // destructor is protected.
    virtual void HGE_CALL Release() = 0;

    // The usual order is hgeCreate, the System_SetState calls, System_Initiate, System_Start,
    // System_Shutdown and Release. After a false, System_GetErrorMessage has the reason.
    virtual bool HGE_CALL System_Initiate() = 0;
    virtual void HGE_CALL System_Shutdown() = 0;
    virtual bool HGE_CALL System_Start() = 0;
    virtual const char* HGE_CALL System_GetErrorMessage() = 0;
    // printf-style; data texts must go through a "%s" format.
    virtual void HGE_CALL System_Log(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        = 0;
    virtual bool HGE_CALL System_Launch(const char* url) = 0;
    // A default argument comes from the type the call is made through, so calls by HGE pointer use
    // the defaults written here even when an override declares others.
    virtual void HGE_CALL System_Snapshot(const char* filename = 0) = 0;

    virtual void HGE_CALL System_SetStateBool(hgeBoolState state, bool value) = 0;
    virtual void HGE_CALL System_SetStateFunc(hgeFuncState state, hgeCallback value) = 0;
    virtual void HGE_CALL System_SetStateHwnd(hgeHwndState state, HWND value) = 0;
    virtual void HGE_CALL System_SetStateInt(hgeIntState state, int value) = 0;
    virtual void HGE_CALL System_SetStateString(hgeStringState state, const char* value) = 0;
    virtual bool HGE_CALL System_GetStateBool(hgeBoolState state) = 0;
    virtual hgeCallback HGE_CALL System_GetStateFunc(hgeFuncState state) = 0;
    virtual HWND HGE_CALL System_GetStateHwnd(hgeHwndState state) = 0;
    virtual int HGE_CALL System_GetStateInt(hgeIntState state) = 0;
    virtual const char* HGE_CALL System_GetStateString(hgeStringState state) = 0;

    // The enum type selects the overload at compile time: System_SetState(HGE_SCREENWIDTH, 800)
    // goes to System_SetStateInt. A plain int as the state does not convert to an enum and is
    // refused. A new kind of state needs a pair here as well as the virtual pair above.
    inline void System_SetState(hgeBoolState state, bool value) { System_SetStateBool(state, value); }
    inline void System_SetState(hgeFuncState state, hgeCallback value) { System_SetStateFunc(state, value); }
    inline void System_SetState(hgeHwndState state, HWND value) { System_SetStateHwnd(state, value); }
    inline void System_SetState(hgeIntState state, int value) { System_SetStateInt(state, value); }
    inline void System_SetState(hgeStringState state, const char* value) { System_SetStateString(state, value); }
    inline bool System_GetState(hgeBoolState state) { return System_GetStateBool(state); }
    inline hgeCallback System_GetState(hgeFuncState state) { return System_GetStateFunc(state); }
    inline HWND System_GetState(hgeHwndState state) { return System_GetStateHwnd(state); }
    inline int System_GetState(hgeIntState state) { return System_GetStateInt(state); }
    inline const char* System_GetState(hgeStringState state) { return System_GetStateString(state); }

    // Whole file through the data-path resolver; free with Resource_Free.
    virtual void* HGE_CALL Resource_Load(const char* filename, DWORD* size = 0) = 0;
    // Takes pointers from Resource_Load; how they were allocated is the engine's affair, so free
    // or delete must not be used on them.
    virtual void HGE_CALL Resource_Free(void* res) = 0;
    virtual bool HGE_CALL Resource_AttachPack(const char* filename, const char* password = 0) = 0;
    virtual void HGE_CALL Resource_RemovePack(const char* filename) = 0;
    virtual void HGE_CALL Resource_RemoveAllPacks() = 0;
    virtual char* HGE_CALL Resource_MakePath(const char* filename = 0) = 0;
    virtual char* HGE_CALL Resource_EnumFiles(const char* wildcard = 0) = 0;
    virtual char* HGE_CALL Resource_EnumFolders(const char* wildcard = 0) = 0;

    virtual void HGE_CALL Ini_SetInt(const char* section, const char* name, int value) = 0;
    virtual int HGE_CALL Ini_GetInt(const char* section, const char* name, int def_val) = 0;
    virtual void HGE_CALL Ini_SetFloat(const char* section, const char* name, float value) = 0;
    virtual float HGE_CALL Ini_GetFloat(const char* section, const char* name, float def_val) = 0;
    virtual void HGE_CALL Ini_SetString(const char* section, const char* name, const char* value) = 0;
    virtual char* HGE_CALL Ini_GetString(const char* section, const char* name, const char* def_val) = 0;

    virtual void HGE_CALL Random_Seed(int seed = 0) = 0;
    virtual int HGE_CALL Random_Int(int min, int max) = 0;
    virtual float HGE_CALL Random_Float(float min, float max) = 0;

    virtual float HGE_CALL Timer_GetTime() = 0;
    // In seconds, the unit hgeAnimation::Update needs, as it compares the time with 1 / FPS; about
    // 0.0167 at 60 frames a second.
    virtual float HGE_CALL Timer_GetDelta() = 0;
    virtual int HGE_CALL Timer_GetFPS() = 0;

    virtual void HGE_CALL Input_GetMousePos(float* x, float* y) = 0;
    virtual void HGE_CALL Input_SetMousePos(float x, float y) = 0;
    virtual int HGE_CALL Input_GetMouseWheel() = 0;
    virtual bool HGE_CALL Input_IsMouseOver() = 0;
    virtual bool HGE_CALL Input_KeyDown(int key) = 0;
    virtual bool HGE_CALL Input_KeyUp(int key) = 0;
    virtual bool HGE_CALL Input_GetKeyState(int key) = 0;
    virtual const char* HGE_CALL Input_GetKeyName(int key) = 0;
    virtual int HGE_CALL Input_GetKey() = 0;
    virtual int HGE_CALL Input_GetChar() = 0;
    virtual bool HGE_CALL Input_GetEvent(hgeInputEvent* event) = 0;

    // Rendering calls go between a Gfx_BeginScene that returned true and its Gfx_EndScene. Target
    // 0 is the screen.
    virtual bool HGE_CALL Gfx_BeginScene(HTARGET target = 0) = 0;
    virtual void HGE_CALL Gfx_EndScene() = 0;
    virtual void HGE_CALL Gfx_Clear(DWORD color) = 0;
    virtual void HGE_CALL Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color = 0xFFFFFFFF,
                                         float z = 0.5f) = 0;
    virtual void HGE_CALL Gfx_RenderTriple(const hgeTriple* triple) = 0;
    virtual void HGE_CALL Gfx_RenderQuad(const hgeQuad* quad) = 0;
    // Returns the vertices to fill in and stores in max_prim how many primitives fit. Writing more
    // than max_prim * prim_type vertices overruns the buffer.
    virtual hgeVertex* HGE_CALL Gfx_StartBatch(int prim_type, HTEXTURE tex, HTEXTURE tex2, int blend,
                                               int* max_prim) = 0;
    // Counts primitives, not vertices: after 40 vertices of HGEPRIM_QUADS, nprim is 10.
    virtual void HGE_CALL Gfx_FinishBatch(int nprim) = 0;
    // (0,0,0,0) clips to the whole screen.
    virtual void HGE_CALL Gfx_SetClipping(int x = 0, int y = 0, int w = 0, int h = 0) = 0;
    virtual void HGE_CALL Gfx_SetTransform(float x = 0, float y = 0, float dx = 0, float dy = 0, float rot = 0,
                                           float hscale = 0, float vscale = 0) = 0;

    virtual HTARGET HGE_CALL Target_Create(int width, int height, bool zbuffer) = 0;
    virtual void HGE_CALL Target_Free(HTARGET target) = 0;
    // Use this handle where a sprite or quad needs the target's picture; the HTARGET itself would
    // compile there but is not a texture handle.
    virtual HTEXTURE HGE_CALL Target_GetTexture(HTARGET target) = 0;

    virtual HTEXTURE HGE_CALL Texture_Create(int width, int height) = 0;
    // From a file (through the resolver) or, with size != 0, from memory. 0 on failure.
    virtual HTEXTURE HGE_CALL Texture_Load(const char* filename, DWORD size = 0, bool bMipmap = false) = 0;
    virtual void HGE_CALL Texture_Free(HTEXTURE tex) = 0;
    // With bOriginal true the size of the image as loaded, else that of the surface, which may be
    // larger. hgeAnimation asks for the original width, because a row of frames ends at the
    // image's edge and not at the surface's.
    virtual int HGE_CALL Texture_GetWidth(HTEXTURE tex, bool bOriginal = false) = 0;
    virtual int HGE_CALL Texture_GetHeight(HTEXTURE tex, bool bOriginal = false) = 0;
    // 32-bit ARGB, rows packed at the surface width.
    virtual DWORD* HGE_CALL Texture_Lock(HTEXTURE tex, bool bReadOnly = true, int left = 0, int top = 0,
                                         int width = 0, int height = 0) = 0;
    // Ends the lock, after which the pointer from Texture_Lock must no longer be used. Pixel (x,
    // y) of a whole locked texture is at y * Texture_GetWidth(tex) + x.
    virtual void HGE_CALL Texture_Unlock(HTEXTURE tex) = 0;

    // Added: the window cursor shown over the client area unless the mouse is hidden.
    virtual void HGE_CALL SetWindowCursor(HCURSOR cursor) = 0;

protected:
    virtual ~HGE() {}
};

// Pass HGE_VERSION as ver. extern "C" keeps the exported name free of C++ mangling.
extern "C" HGE* HGE_CALL hgeCreate(int ver);
