#include "engine/services/DateTime.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

namespace rs {
namespace {
struct Civil {
    int year, month, day, hour, minute, second;
};
// Days since 0001-01-01 to a proleptic Gregorian date (Howard Hinnant's algorithm).
Civil ToCivil(std::int64_t ticks) {
    std::int64_t secs = ticks / DateTime::TicksPerSecond;
    std::int64_t days = secs / 86400 - 719162;  // shift to days since 1970-01-01
    std::int64_t rem = secs % 86400;
    days += 719468;
    std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    auto doe = unsigned(days - era * 146097);
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t y = std::int64_t(yoe) + era * 400;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned mp = (5 * doy + 2) / 153;
    unsigned d = doy - (153 * mp + 2) / 5 + 1;
    unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {int(y + (m <= 2)), int(m), int(d), int(rem / 3600), int(rem / 60 % 60), int(rem % 60)};
}
}  // namespace

DateTime DateTime::Now() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    std::int64_t offset = local.tm_gmtoff;
    std::int64_t unix100ns = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    return {UnixEpochTicks + unix100ns + offset * TicksPerSecond, Kind::Local};
}

DateTime DateTime::FromDateData(std::uint64_t dateData) {
    // Kind bits 3 mark a local time inside the hour that repeats when clocks go back; it is still
    // a local time.
    auto bits = unsigned(dateData >> 62);
    return {std::int64_t(dateData & 0x3fffffffffffffffULL), bits == 3 ? Kind::Local : Kind(bits)};
}

int DateTime::Year() const { return ToCivil(ticks).year; }
int DateTime::Day() const { return ToCivil(ticks).day; }

std::string DateTime::ToString() const {
    Civil c = ToCivil(ticks);
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", c.month, c.day, c.year, c.hour, c.minute, c.second);
}

}  // namespace rs
