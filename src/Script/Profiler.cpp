/*
 * Splits elapsed time into back-to-back intervals, each credited to one section by Book, which
 * moves m_lastSwitch forward so no interval is counted twice. Begin and End choose the section
 * that receives the interval just finished. The destructor, run at exit for the shared instance,
 * logs the result.
 */
#include "Script/Profiler.h"

#include <chrono>
#include <cstdlib>

#include "Framework/GameLog.h"
#include "Framework/Utils.h"

namespace {

Profiler* g_profiler = nullptr;

void DestroyProfilerAtExit() {
    Profiler* profiler = g_profiler;
    g_profiler = nullptr;
    delete profiler;
}

}  // namespace

Profiler* Profiler::GetInstance() {
    if (!g_profiler) {
        // The log is made first, so it is still there when the report is written at exit.
        GetGameLog();
        g_profiler = new Profiler();
        std::atexit(&DestroyProfilerAtExit);
    }
    return g_profiler;
}

int64_t Profiler::SteadyClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Profiler::Profiler(Clock clock) : m_clock(clock ? std::move(clock) : Clock(&Profiler::SteadyClockMs)) {
    m_startTick = m_clock();
    m_lastSwitch = Elapsed();
}

Profiler::~Profiler() { WriteReport(); }

double Profiler::Elapsed() const { return static_cast<double>(m_clock() - m_startTick) / 1000.0; }

void Profiler::Book(const std::string& name) {
    Section& section = m_sections[name];
    const double now = Elapsed();
    // With Begin("A") at 2 s and End at 5 s, "Else" gets 2 and "A" 3; A's share is 3/5 = 0.6,
    // while Else's stays 2/2 = 1 until booked again.
    const double delta = now - m_lastSwitch;
    m_total += delta;
    m_lastSwitch = now;
    section.time += delta;
    // The other sections keep the share of their own last booking.
    section.share = m_total != 0 ? section.time / m_total : 0;
}

void Profiler::Begin(const std::string& name) {
    // Sections do not nest: a second Begin without End books the first one's time to "Else".
    Book("Else");
    m_openSection = name;
}

void Profiler::End() {
    Book(m_openSection);
    m_openSection.clear();
}

void Profiler::WriteReport() {
    if (m_sections.size() <= 1) return;
    // Closes the last interval, so time in a section still open counts as "Else".
    Book("Else");
    CGameLog* log = GetGameLog();
    log->Info("Profiler: Total session time - " + ToString(m_total) + " second");
    for (const auto& entry : m_sections)
        log->Info("Profiler: " + entry.first + " - " + ToString(entry.second.share * 100) + "%");
}
