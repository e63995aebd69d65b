/*
 * On a space press, stamps the local time, hashes it into a file name and asks the device to write
 * the picture there. Update drives the chain Now, HashCode, FileName; these three are static and
 * need no component.
 */
#include "shell/ScreenShot.h"

#include <ctime>
#include <system_error>

#include "engine/app/Device.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"

namespace stratum {
namespace {

// Days from 0001-01-01 to the given date of the proleptic Gregorian calendar.
int64_t DaysFromYearOne(int year, int month, int day) {
    static constexpr int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const int64_t y = year - 1;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // Counts the leap days of the finished years, then the days of this year. For 2000-03-01, y is
    // 1999: 729635 + 499 - 19 + 4 + 59 + 1 + 0 = 730179.
    return y * 365 + y / 4 - y / 100 + y / 400 + before[month - 1] + (leap && month > 2 ? 1 : 0) + (day - 1);
}

}  // namespace

ScreenShot::DateTime ScreenShot::Now() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    DateTime at;
    at.year = local.tm_year + 1900;
    at.month = local.tm_mon + 1;
    at.day = local.tm_mday;
    at.hour = local.tm_hour;
    at.minute = local.tm_min;
    at.second = local.tm_sec;
    const auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
    // What the whole seconds leave over, in 100 ns units. It is held at zero because to_time_t may
    // round up, which would make the remainder negative.
    at.ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceSecond).count() / 100;
    if (at.ticks < 0) at.ticks = 0;
    return at;
}

int32_t ScreenShot::HashCode(const DateTime& at) {
    const int64_t seconds = DaysFromYearOne(at.year, at.month, at.day) * 86400 + at.hour * 3600 + at.minute * 60 +
                            at.second;
    const auto ticks = static_cast<uint64_t>(seconds * 10'000'000 + at.ticks);
    // One second after 0001-01-01 gives 10000000 ticks and a zero high half, so the hash is
    // 10000000. Other dates can give a negative number, and the file name then carries the minus
    // sign.
    return static_cast<int32_t>(static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(ticks >> 32));
}

std::string ScreenShot::FileName(const DateTime& at) { return "screenshot" + std::to_string(HashCode(at)) + ".png"; }

void ScreenShot::Update() {
    if (!engine::Input::GetKeyDown("Space")) return;
    if (folder.empty()) {
        engine::Log::Info("shell", "this run keeps no files, so no screenshot is saved");
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        engine::Log::Warning("shell", "cannot make {} for screenshots: {}", folder.string(), error.message());
        return;
    }
    const std::filesystem::path path = folder / FileName(Now());
    if (engine::Device::CaptureScreenshot(path.string(), multiply < 1 ? 1 : multiply))
        engine::Log::Info("shell", "screenshot saved as {}", path.string());
}

}  // namespace stratum
