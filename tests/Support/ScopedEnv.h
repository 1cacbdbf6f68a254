// Sets environment variables for the length of a test and restores the old values afterwards.
#pragma once

#include <cstdlib>
#include <map>
#include <string>
#include <utility>

class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    // Null value: unset the variable.
    void Set(const char* name, const char* value) {
        if (!m_saved.count(name)) {
            const char* old = std::getenv(name);
            m_saved[name] = old ? std::make_pair(true, std::string(old)) : std::make_pair(false, std::string());
        }
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }

    ~ScopedEnv() {
        for (auto& entry : m_saved) {
            if (entry.second.first) ::setenv(entry.first.c_str(), entry.second.second.c_str(), 1);
            else ::unsetenv(entry.first.c_str());
        }
    }

private:
    std::map<std::string, std::pair<bool, std::string>> m_saved;
};
