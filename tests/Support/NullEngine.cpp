/*
 * Runs the engine on the Null backend for one test at a time, with scripted input and recorded
 * drawing. Input calls build backend events and queue them by frame; the queue's front list is
 * handed over before a run's first frame and after each frame, so the engine polls it ahead of the
 * next one. RunFrames and OnRender install static functions as engine callbacks, and these find
 * the live object through a file-level pointer. The constructor sets engine states before
 * initiating, and the backend can be reached only after that has succeeded.
 */
#include "Support/NullEngine.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

namespace TestSupport {

namespace {

// The one live fixture. Engine callbacks are plain function pointers without a user argument, so
// the trampolines reach their object through this.
NullEngine* g_fixture = nullptr;
std::atomic<int> g_counter{0};

// Makes an empty folder whose name joins test, process id and a counter, so parallel processes and
// several engines in one test stay apart. Test "Bar/0" of suite "Foo", in process 42 with the
// counter at 3, gives "skellan-Foo.Bar_0-42-3". Outside a running test the name part is "engine".
std::string MakeTempDir() {
    std::string name = "engine";
    if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info())
        name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterized tests have '/' in their names, which would otherwise split the folder name
    // into nested folders.
    for (char& c : name)
        if (c == '/' || c == ' ') c = '_';
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("skellan-" + name + "-" + std::to_string(getpid()) + "-" +
                                 std::to_string(g_counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

}  // namespace

NullEngine::NullEngine() : NullEngine(Options()) {}

NullEngine::NullEngine(const Options& options) : m_options(options) {
    // Thrown before anything is changed, so the fixture already alive keeps its engine and its
    // place in g_fixture.
    if (g_fixture) throw std::logic_error("only one NullEngine may live at a time");
    g_fixture = this;
    m_dir = MakeTempDir();
    Video::SetBackendFactory(Video::CreateNullBackend);
    m_hge = hgeCreate(HGE_VERSION);
    m_impl = static_cast<HGE_Impl*>(m_hge);
    m_hge->System_SetState(HGE_LOGFILE, Path("engine.log").c_str());
    m_hge->System_SetState(HGE_INIFILE, Path("engine.ini").c_str());
    m_hge->System_SetState(HGE_TITLE, "Test");
    m_hge->System_SetState(HGE_SCREENWIDTH, options.width);
    m_hge->System_SetState(HGE_SCREENHEIGHT, options.height);
    m_hge->System_SetState(HGE_WINDOWED, options.windowed);
    m_hge->System_SetState(HGE_HIDEMOUSE, options.hideMouse);
    m_hge->System_SetState(HGE_FPS, options.fps);
    m_hge->System_SetState(HGE_USESOUND, false);
    // A failure here marks the test as failed but still leaves a constructed object; backend()
    // then throws when it is used.
    if (options.initiate && !Initiate()) ADD_FAILURE() << "System_Initiate failed on the Null backend";
}

NullEngine::~NullEngine() {
    m_hge->System_Shutdown();
    // Leave no callback pointing into a finished test.
    for (hgeFuncState s : {HGE_FRAMEFUNC, HGE_RENDERFUNC, HGE_FOCUSLOSTFUNC, HGE_FOCUSGAINFUNC, HGE_GFXRESTOREFUNC,
                           HGE_EXITFUNC, HGE_WINDOWEDCHANGEDFUNC, HGE_CANSWITCHWINDOWEDFUNC})
        m_hge->System_SetState(s, hgeCallback(nullptr));
    m_impl->SetWinKeySystem(nullptr);
    // Drop every reference, so the next fixture starts from a fresh engine object.
    while (HGE_Impl::Instance()) HGE_Impl::Instance()->Release();
    Video::SetBackendFactory(nullptr);
    std::error_code ec;
    // The error_code overload reports failure without throwing a filesystem error, which matters
    // inside a destructor.
    std::filesystem::remove_all(m_dir, ec);
    g_fixture = nullptr;
}

bool NullEngine::Initiate() {
    if (!m_hge->System_Initiate()) return false;
    // The hook can only be set now, because backend() throws until System_Initiate has created the
    // backend.
    backend().SetSleepHook([this] { OnBackendSleep(); });
    return true;
}

// Keeps a run from hanging while lost focus suspends frames. No frame callback advances the queue
// then, so each sleep delivers one queued list instead, and a FocusGained scheduled for later
// still arrives. With nothing queued, the 1000th counted sleep fails the test and injects the
// focus itself, so the run can finish.
void NullEngine::OnBackendSleep() {
    if (!m_running || m_impl->IsActive() || m_hge->System_GetState(HGE_DONTSUSPEND)) {
        m_suspendedSleeps = 0;
        return;
    }
    if (!m_schedule.empty()) {
        DeliverScheduled();
        return;
    }
    if (++m_suspendedSleeps < 1000) return;
    ADD_FAILURE() << "frames are suspended (the focus was lost) and nothing scheduled gives it back";
    m_suspendedSleeps = 0;
    Video::BackendEvent e;
    e.type = Video::BackendEvent::FocusGained;
    backend().InjectEvent(e);
}

Video::NullBackend& NullEngine::backend() const {
    // The cast gives null both for a missing backend and for one of another type, so one check
    // covers the two.
    Video::NullBackend* b = dynamic_cast<Video::NullBackend*>(m_impl->GetBackend());
    if (!b) throw std::logic_error("the engine runs no Null backend (System_Initiate not called or failed)");
    return *b;
}

std::string NullEngine::WriteFile(const std::string& name, const std::string& bytes) const {
    std::string path = Path(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

std::string NullEngine::WriteFile(const std::string& name, const std::vector<unsigned char>& bytes) const {
    return WriteFile(name, std::string(bytes.begin(), bytes.end()));
}

std::string NullEngine::LogText() const {
    std::ifstream in(Path("engine.log"), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool NullEngine::LogContains(const std::string& text) const { return LogText().find(text) != std::string::npos; }

// ---------------------------------------------------------------------------------------------
// Input

void NullEngine::Inject(const Video::BackendEvent& event, int frameOffset) {
    if (frameOffset < 0) frameOffset = 0;
    // Slot 0 is the next list to be delivered. Offset 2 on an empty queue grows it to three slots
    // and leaves the first two empty, which makes them frames without input.
    if (m_schedule.size() <= size_t(frameOffset)) m_schedule.resize(size_t(frameOffset) + 1);
    m_schedule[size_t(frameOffset)].push_back(event);
}

void NullEngine::MouseMove(float x, float y, int frameOffset) {
    Video::BackendEvent e;
    e.type = Video::BackendEvent::MouseMove;
    e.x = x;
    e.y = y;
    Inject(e, frameOffset);
}

void NullEngine::MouseDown(int button, int frameOffset) {
    Video::BackendEvent e;
    e.type = Video::BackendEvent::MouseButtonDown;
    e.key = button;
    Inject(e, frameOffset);
}

void NullEngine::MouseUp(int button, int frameOffset) {
    Video::BackendEvent e;
    e.type = Video::BackendEvent::MouseButtonUp;
    e.key = button;
    Inject(e, frameOffset);
}

void NullEngine::Wheel(int steps, int frameOffset) {
    Video::BackendEvent e;
    e.type = Video::BackendEvent::MouseWheel;
    e.wheel = steps;
    Inject(e, frameOffset);
}

// The release goes one slot after the press, so a frame runs with the button held. The move is
// queued first in the press's slot, so the press happens at the new position.
void NullEngine::Click(float x, float y, int button) {
    MouseMove(x, y, 0);
    MouseDown(button, 0);
    MouseUp(button, 1);
}

void NullEngine::KeyDown(int key, int frameOffset, bool repeat) {
    Video::BackendEvent e;
    e.type = Video::BackendEvent::KeyDown;
    e.key = key;
    e.repeat = repeat;
    Inject(e, frameOffset);
}

void NullEngine::KeyUp(int key, int frameOffset) {
    Video::BackendEvent e;
    e.type = Video::BackendEvent::KeyUp;
    e.key = key;
    Inject(e, frameOffset);
}

void NullEngine::Key(int key) {
    KeyDown(key, 0);
    KeyUp(key, 1);
}

void NullEngine::Type(const std::string& utf8, int frameOffset) {
    Video::BackendEvent e;
    e.type = Video::BackendEvent::Text;
    e.text = utf8;
    Inject(e, frameOffset);
}

void NullEngine::Focus(bool gained, int frameOffset) {
    Video::BackendEvent e;
    e.type = gained ? Video::BackendEvent::FocusGained : Video::BackendEvent::FocusLost;
    Inject(e, frameOffset);
}

void NullEngine::CloseWindow(int frameOffset) {
    Video::BackendEvent e;
    e.type = Video::BackendEvent::CloseRequested;
    Inject(e, frameOffset);
}

void NullEngine::DeliverScheduled() {
    if (m_schedule.empty()) return;
    Video::NullBackend& b = backend();
    for (const Video::BackendEvent& e : m_schedule.front()) b.InjectEvent(e);
    // Removing the front shifts the rest forward: what was queued at offset 2 is now at offset 1.
    m_schedule.erase(m_schedule.begin());
}

// ---------------------------------------------------------------------------------------------
// Frames

namespace {
hgeCallback g_previousFrame = nullptr;
}

// Runs once per engine frame. A test's onFrame takes the place of the frame function installed
// before the run, and only that earlier function can end the run by returning true.
bool NullEngine::FrameTrampoline() {
    NullEngine* self = g_fixture;
    bool stop = false;
    if (self->m_onFrame)
        self->m_onFrame(self->m_frameIndex);
    else if (g_previousFrame)
        stop = g_previousFrame();
    ++self->m_frameIndex;
    // Events for the next frame reach the backend now and are polled before it.
    self->DeliverScheduled();
    return stop;
}

bool NullEngine::RenderTrampoline() {
    NullEngine* self = g_fixture;
    if (!self->m_draw) return false;
    // EndScene is called only for a scene that did begin; when BeginScene fails, the drawing is
    // skipped for that frame.
    if (self->m_hge->Gfx_BeginScene()) {
        self->m_draw();
        self->m_hge->Gfx_EndScene();
    }
    return false;
}

// Returns how many frames really ran, which is less than count when the earlier frame function
// stops the run. The frame function found at the start is put back at the end.
int NullEngine::RunFrames(int count, const std::function<void(int frame)>& onFrame) {
    if (count <= 0) return 0;
    m_onFrame = onFrame;
    hgeCallback previous = m_hge->System_GetState(HGE_FRAMEFUNC);
    // Keeping the trampoline as its own predecessor would make it call itself without end, so it
    // is replaced by null.
    g_previousFrame = previous == &NullEngine::FrameTrampoline ? nullptr : previous;
    m_hge->System_SetState(HGE_FRAMEFUNC, &NullEngine::FrameTrampoline);
    DeliverScheduled();
    m_frameIndex = 0;
    m_running = true;
    m_impl->RunFrames(count);
    m_running = false;
    m_hge->System_SetState(HGE_FRAMEFUNC, g_previousFrame);
    g_previousFrame = nullptr;
    m_onFrame = nullptr;
    return m_frameIndex;
}

void NullEngine::OnRender(const std::function<void()>& draw) {
    m_draw = draw;
    // An empty draw function removes the render callback altogether.
    m_hge->System_SetState(HGE_RENDERFUNC, draw ? &NullEngine::RenderTrampoline : hgeCallback(nullptr));
}

void NullEngine::DrawScene(const std::function<void()>& draw) {
    if (!m_hge->Gfx_BeginScene()) {
        ADD_FAILURE() << "Gfx_BeginScene failed";
        return;
    }
    if (draw) draw();
    m_hge->Gfx_EndScene();
}

// Splits the recorded quad batches into single quads in drawing order, each carrying the textures
// and blend states of its batch. Batches of other primitive types are left out.
std::vector<DrawnQuad> NullEngine::Quads() const {
    std::vector<DrawnQuad> out;
    for (const Video::NullBackend::Batch& b : backend().Batches()) {
        if (b.primType != HGEPRIM_QUADS) continue;
        for (int i = 0; i < b.primCount; ++i) {
            DrawnQuad q;
            // Four vertices in a row form one quad: in a batch of three, quad 2 takes vertices 8
            // to 11.
            for (int k = 0; k < 4; ++k) q.v[k] = b.vertices[size_t(i) * 4 + k];
            q.tex = b.texture;
            q.tex2 = b.texture2;
            q.srcBlend = b.State(Video::RenderState::SrcBlend);
            q.destBlend = b.State(Video::RenderState::DestBlend);
            q.stage0ColorOp = b.State(Video::RenderState::Stage0ColorOp);
            q.zWrite = b.State(Video::RenderState::ZWrite) != 0;
            q.scene = b.scene;
            out.push_back(q);
        }
    }
    return out;
}

}  // namespace TestSupport
