#pragma once

// Qt's runtime folder (XDG_RUNTIME_DIR) for a test program: a new one of its
// own, removed when the program ends. Without it Qt takes the session's, or
// makes /tmp/runtime-<user>, which outlives the test and is shared with every
// other program of the user.

#include <cstdlib>
#include <filesystem>
#include <string>

class RuntimeFolder {
public:
    RuntimeFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tesselo-runtime-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        m_path = pattern;
        setenv("XDG_RUNTIME_DIR", m_path.c_str(), 1);
    }
    ~RuntimeFolder()
    {
        if (!m_path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

    bool Made() const { return !m_path.empty(); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
