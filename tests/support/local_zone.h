#pragma once

#include "environment_variable.h"

#include <ctime>
#include <optional>

// The machine's time zone for one scope: TZ set and read again, and put back afterwards.
class ScopedLocalZone {
public:
    explicit ScopedLocalZone(const char* zone) : variable(std::in_place, "TZ", QByteArray(zone)) {
        ::tzset();
    }
    ~ScopedLocalZone() {
        variable.reset();
        ::tzset();
    }
    ScopedLocalZone(const ScopedLocalZone&) = delete;
    ScopedLocalZone& operator=(const ScopedLocalZone&) = delete;

private:
    std::optional<ScopedEnvironmentVariable> variable;
};
