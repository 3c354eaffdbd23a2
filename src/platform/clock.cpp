// The system clock behind the log's time stamps.
#include <chrono>
#include <ctime>

#include "platform/ports.h"

// Both the calendar fields and the milliseconds come from the single reading now, so the stamp
// describes one instant.
TLocalTime TClock::Now() const {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  // localtime_r fills the caller's own std::tm, so concurrent callers do not share a static
  // buffer.
  localtime_r(&seconds, &local);
  TLocalTime t;
  t.Year = local.tm_year + 1900;
  t.Month = local.tm_mon + 1;
  t.Day = local.tm_mday;
  t.Hour = local.tm_hour;
  t.Minute = local.tm_min;
  t.Second = local.tm_sec;
  t.Millisecond = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  return t;
}
