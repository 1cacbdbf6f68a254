// The engine interface on the Null video backend and an engine object owning an entity manager,
// for the benchmarks of a frame's entity work.
#pragma once

#include "Framework/CEngine.h"
#include "Framework/Engine/HGE_Impl.h"
#include "Framework/EntityManager.h"
#include "Platform/Video/Backend.h"
#include "Platform/Video/Null/NullBackend.h"

// The engine interface on the Null backend, for the length of one benchmark run.
class NullVideo {
public:
    NullVideo() {
        Video::SetBackendFactory(Video::CreateNullBackend);
        m_hge = hgeCreate(HGE_VERSION);
        m_hge->System_SetState(HGE_LOGFILE, "");
        m_hge->System_SetState(HGE_SCREENWIDTH, 1024);
        m_hge->System_SetState(HGE_SCREENHEIGHT, 768);
        m_hge->System_SetState(HGE_WINDOWED, true);
        m_hge->System_SetState(HGE_USESOUND, false);
        m_ok = m_hge->System_Initiate();
    }
    ~NullVideo() {
        m_hge->System_Shutdown();
        while (HGE_Impl::Instance()) HGE_Impl::Instance()->Release();
        Video::SetBackendFactory(nullptr);
    }
    NullVideo(const NullVideo&) = delete;
    NullVideo& operator=(const NullVideo&) = delete;

    bool ok() const { return m_ok; }
    HGE* hge() const { return m_hge; }
    // The backend records every batch; drop them so a long run does not grow.
    void ClearRecords() {
        if (auto* backend = dynamic_cast<Video::NullBackend*>(static_cast<HGE_Impl*>(m_hge)->GetBackend()))
            backend->ClearRecords();
    }
    // Off: draws are counted but not kept, as a benchmark that reads no records wants.
    void SetRecording(bool on) {
        if (auto* backend = dynamic_cast<Video::NullBackend*>(static_cast<HGE_Impl*>(m_hge)->GetBackend()))
            backend->SetRecording(on);
    }

private:
    HGE* m_hge = nullptr;
    bool m_ok = false;
};

// An engine object that owns an entity manager without opening the audio device or the logs,
// over the given engine interface or none.
class BenchEngine : public TessikFramework::CEngine {
public:
    explicit BenchEngine(HGE* hge = nullptr) {
        m_hge = hge;
        m_entityManager = new EntityManager();
    }
    // The interface belongs to NullVideo: the base must neither log to it nor shut it down.
    ~BenchEngine() override {
        delete m_entityManager;
        m_entityManager = nullptr;
        m_hge = nullptr;
    }
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    EntityManager& Manager() { return *m_entityManager; }
};
