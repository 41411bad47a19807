/*
 * Takes one clock reading and builds both the calendar fields and the milliseconds from it, so the
 * two parts can't come from different moments.
 */
#include "packages/analytics/UtcTimestamp.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace haulage {

std::string UtcTimestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t secs = system_clock::to_time_t(now);
    // The remainder keeps only the part within the second: 5123 ms gives 123, padded to three
    // digits below.
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[96];  // room for any year the compiler can imagine
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

}  // namespace haulage
