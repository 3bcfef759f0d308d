#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

// Sets an environment variable, or unsets it when no value is given, until the end of the
// scope, and then puts back what was there before.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const char* variableName, const std::optional<QByteArray>& value)
        : name(variableName), wasSet(qEnvironmentVariableIsSet(variableName)),
          previous(qgetenv(variableName)) {
        set(value);
    }
    ~ScopedEnvironmentVariable() { set(wasSet ? std::optional(previous) : std::nullopt); }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    void set(const std::optional<QByteArray>& value) const {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }

    const char* name;
    bool wasSet;
    QByteArray previous;
};
