#pragma once

// Held by a window that reads the module code: when the window goes, the module code returns to
// the one that was current before the window was opened, so an outer window keeps behaving as
// its own module.
class ModuleCodeScope {
public:
    ModuleCodeScope();
    ~ModuleCodeScope();
    ModuleCodeScope(const ModuleCodeScope&) = delete;
    ModuleCodeScope& operator=(const ModuleCodeScope&) = delete;

    int code() const { return m_code; }

private:
    int m_code;
    int m_previous;
};
