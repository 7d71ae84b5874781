#pragma once
// A date and time as 100-nanosecond ticks since 0001-01-01 00:00 with a kind, the form the save
// files hold ([MS-NRBF] System.DateTime: ticks, and dateData = ticks | kind << 62).
#include <cstdint>
#include <string>

namespace rs {

struct DateTime {
    enum class Kind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;     // 9999-12-31 23:59:59.9999999

    std::int64_t ticks = 0;
    Kind kind = Kind::Unspecified;

    static DateTime MinValue() { return {}; }  // year 1: "never"
    static DateTime Now();                      // local wall-clock time
    static DateTime FromDateData(std::uint64_t dateData);  // kind bits 3 (ambiguous local) read as Local

    std::uint64_t DateData() const { return std::uint64_t(ticks) | (std::uint64_t(kind) << 62); }
    int Year() const;
    int Day() const;  // day of the month, 1-31
    double SecondsSince(const DateTime& earlier) const { return double(ticks - earlier.ticks) / TicksPerSecond; }
    std::string ToString() const;  // "MM/dd/yyyy HH:mm:ss"

    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks == b.ticks && a.kind == b.kind; }
};

}  // namespace rs
