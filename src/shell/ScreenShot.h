// A developer's camera: the space key saves the screen as
// "screenshot{hash of the date and time}.png" in its folder, at `multiply`
// times the screen's resolution.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/scene/Component.h"

namespace stratum {

class ScreenShot : public engine::Component {
public:
    int multiply = 1;
    // The data directory's "screenshots"; empty (a run that keeps nothing)
    // takes none.
    std::filesystem::path folder;

    void Update() override;

    // A local date and time, to the tenth of a microsecond.
    struct DateTime {
        int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
        int64_t ticks = 0;  // 100 ns units within the second
    };
    static DateTime Now();
    // The date-time's hash code: its 100 ns ticks since 0001-01-01, the low
    // and high 32 bits exclusive-or'ed.
    static int32_t HashCode(const DateTime& at);
    static std::string FileName(const DateTime& at);
};

}  // namespace stratum
