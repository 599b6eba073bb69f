// The PC_* settings, read from the environment once at boot.
#include "machine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pc {

namespace {

bool is_leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int64_t days_from_civil(int y, int m, int d) {
    // Days since 1970-01-01 of a proleptic Gregorian date.
    y -= m <= 2;
    // Years start in March here, which puts the leap day last. The -399 makes the division round
    // down for negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Days since 1 March: June is month 3 from March, so 1 June gives (153 * 3 + 2) / 5 + 1 - 1 =
    // 92, the days of March, April and May.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146,097 days, and 719,468 days lie between 0000-03-01 and 1970-01-01.
    // 1991-06-01 comes to 4 * 146097 + 142901 - 719468 = 7821.
    return era * 146097 + doe - 719468;
}

bool parse_uint(const char* text, long max, long& out) {
    if (!*text) return false;
    long v = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        v = v * 10 + (*p - '0');
        // Stopping at the first digit past `max` keeps `v` from overflowing. Zero is accepted, so
        // callers that need at least 1 test for it.
        if (v > max) return false;
    }
    out = v;
    return true;
}

// A setting that is 0 or 1.
bool parse_switch(const char* name, const char* value, bool& out, std::string& error) {
    if (!std::strcmp(value, "0") || !std::strcmp(value, "1")) {
        out = value[0] == '1';
        return true;
    }
    error = std::string(name) + " must be 0 or 1, not '" + value + "'";
    return false;
}

constexpr long kMaxTimeout = 100000000;  // over three years of machine time

}  // namespace

bool parse_datetime(const std::string& text, int64_t& seconds) {
    int y, mo, d, h, mi, s;
    char tail;
    if (text.size() != 19) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool sep = i == 4 || i == 7 || i == 10 || i == 13 || i == 16;
        // Digits must stand everywhere but at the five separators. This shuts out the blanks and
        // signs that sscanf's %d would accept, such as "+6" for a month.
        if (sep != !(c >= '0' && c <= '9')) return false;
    }
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
        return false;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return false;
    static const int month_days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes month_days below. Hours, minutes and seconds need no
    // lower bound, as no sign got this far.
    if (y < 1980 || y > 2099 || mo < 1 || mo > 12 || h > 23 || mi > 59 || s > 59) return false;
    const int dim = month_days[mo - 1] + (mo == 2 && is_leap(y));
    if (d < 1 || d > dim) return false;
    // Plain calendar seconds with no time zone: 1991-06-01T09:00:00 is 7821 * 86400 + 32400 =
    // 675,766,800.
    seconds = days_from_civil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
    return true;
}

bool parse_settings(Settings& out, std::string& error) {
    // Filled in here and copied to `out` only at the end, so a bad setting leaves `out` untouched.
    // Variables that are not set keep the defaults of Settings.
    Settings s;
    auto get = [](const char* name) -> const char* { return std::getenv(name); };
    if (const char* v = get("PC_BACKEND")) {
        if (!std::strcmp(v, "window"))
            s.backend = Settings::Backend::Window;
        else if (!std::strcmp(v, "headless"))
            s.backend = Settings::Backend::Headless;
        else {
            error = std::string("PC_BACKEND must be window or headless, not '") + v + "'";
            return false;
        }
    }
    if (const char* v = get("PC_SCRIPT")) s.script = v;
    if (const char* v = get("PC_TRANSCRIPT")) s.transcript = v;
    // Set but empty means the current folder.
    if (const char* v = get("PC_SHOTS")) s.shots = *v ? v : ".";
    if (const char* v = get("PC_AUDIO_OUT")) s.audio_out = v;
    const char* start = get("PC_START");
    // The built-in date parses, so the error branch runs only with PC_START set, and `start` is
    // not null where the message appends it.
    if (!parse_datetime(start ? start : "1991-06-01T09:00:00", s.start)) {
        error = std::string("PC_START must be a date and time YYYY-MM-DDTHH:MM:SS from 1980 to 2099, not '") +
                start + "'";
        return false;
    }
    // The window back end follows the host clock and ignores PC_START.
    if (const char* v = get("PC_TIMEOUT")) {
        long t;
        if (!parse_uint(v, kMaxTimeout, t) || t == 0) {
            error = std::string("PC_TIMEOUT must be a whole number of seconds from 1 to ") +
                    std::to_string(kMaxTimeout) + ", not '" + v + "'";
            return false;
        }
        s.timeout = static_cast<uint32_t>(t);
    }
    // An unset variable skips the parse; on a bad value parse_switch has already written `error`.
    if (const char* v = get("PC_MOUSE"); v && !parse_switch("PC_MOUSE", v, s.mouse, error)) return false;
    if (const char* v = get("PC_SCALE")) {
        long n;
        if (!parse_uint(v, 16, n) || n == 0) {
            error = std::string("PC_SCALE must be a whole number from 1 to 16, not '") + v + "'";
            return false;
        }
        s.scale = static_cast<int>(n);
    }
    if (const char* v = get("PC_FULLSCREEN"); v && !parse_switch("PC_FULLSCREEN", v, s.fullscreen, error))
        return false;
    out = s;
    return true;
}

}  // namespace pc
