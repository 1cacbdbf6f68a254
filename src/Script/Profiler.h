// How the wall-clock time of a run divides between named sections that scripts open with Begin
// and close with End; time outside them is booked to "Else". At exit the total and each
// section's share go into the HTML log, unless only one section was ever booked.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

struct lua_State;

class Profiler {
public:
    // Milliseconds since any fixed start.
    typedef std::function<int64_t()> Clock;

    struct Section {
        double time = 0;   // seconds booked
        double share = 0;  // time / total at this section's last booking
    };

    // The one profiler, made on the first call and reported and freed at exit.
    static Profiler* GetInstance();
    // The steady clock in milliseconds: wall time, never set back.
    static int64_t SteadyClockMs();

    // The program's profiler comes from GetInstance; tests make their own with their clock.
    explicit Profiler(Clock clock = &Profiler::SteadyClockMs);
    // Writes the report.
    ~Profiler();
    Profiler(const Profiler&) = delete;
    Profiler& operator=(const Profiler&) = delete;

    // Books the time since the last booking to the section (made when new).
    void Book(const std::string& name);
    // Books to "Else", then name is the open section.
    void Begin(const std::string& name);
    // Books to the open section (the empty name when none is open) and closes it.
    void End();

    const std::map<std::string, Section>& GetSections() const { return m_sections; }
    const std::string& GetOpenSection() const { return m_openSection; }
    double GetTotal() const { return m_total; }

private:
    double Elapsed() const;
    void WriteReport();

    std::map<std::string, Section> m_sections;
    std::string m_openSection;
    Clock m_clock;
    int64_t m_startTick = 0;
    double m_lastSwitch = 0;
    double m_total = 0;
};

// The script class "Profiler" and the global function "GetProfiler".
void RegisterProfiler(lua_State* L);
