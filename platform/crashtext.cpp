/*
 * Appends bytes, numbers and UTC timestamps to CrashText's fixed buffer using no allocation and no
 * C library call. Every appender stops quietly at kCapacity and returns the object, so calls
 * chain. addTime splits the seconds into whole days and seconds of the day, turns the days into a
 * date with plain arithmetic, and writes each field through addNumber with zero padding. c_str()
 * writes its terminator into the extra byte past kCapacity, so it can be called at any point
 * without losing text.
 */
#include "crashtext_p.h"

namespace {

std::size_t lengthOf(const char* text)
{
    std::size_t length = 0;
    // A null pointer counts as length 0, so add(nullptr) appends nothing.
    while (text && text[length])
        ++length;
    return length;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian), without the C library.
void civilFromDays(std::int64_t days, std::int64_t* year, unsigned* month, unsigned* day)
{
    // Moves day 0 to 0000-03-01, so each year starts in March and 29 February falls at its end. An
    // era is 400 years of 146097 days, and negative days round down to the earlier era. Worked
    // example for day 0 (1970-01-01): era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306,
    // shiftedMonth 10, which gives day 1, month 1 and year 369 + 1600 + 1 = 1970.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = unsigned(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months counted from March: 0 is March, 10 is January and 11 is February, so those two belong
    // to the next civil year.
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    *day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    *month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    *year = std::int64_t(yearOfEra) + era * 400 + (*month <= 2 ? 1 : 0);
}

} // namespace

CrashText& CrashText::add(const char* text)
{
    return add(text, lengthOf(text));
}

CrashText& CrashText::add(const char* text, std::size_t length)
{
    // The text need not be zero-terminated, and zero bytes inside it are copied like any others.
    for (std::size_t i = 0; i < length && m_size < kCapacity; ++i)
        m_buffer[m_size++] = text[i];
    return *this;
}

CrashText& CrashText::addNumber(std::uint64_t number, int minimumDigits, unsigned base)
{
    char digits[24];
    int count = 0;
    do {
        // Digits come out least significant first and are written back in reverse. For example, 7
        // with minimumDigits 2 is stored as "7","0" and appended as "07".
        digits[count++] = "0123456789abcdef"[number % base];
        number /= base;
    } while (number > 0 && count < 24);
    while (count < minimumDigits && count < 24)
        digits[count++] = '0';
    while (count > 0 && m_size < kCapacity)
        m_buffer[m_size++] = digits[--count];
    return *this;
}

CrashText& CrashText::addTime(std::int64_t secondsSinceEpoch, bool compact)
{
    // Rounds down for times before 1970. For example, -1 gives days -1 and second 86399, which is
    // 1969-12-31 23:59:59.
    const std::int64_t days = secondsSinceEpoch >= 0 ? secondsSinceEpoch / 86400 : (secondsSinceEpoch - 86399) / 86400;
    const std::int64_t second = secondsSinceEpoch - days * 86400;
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    civilFromDays(days, &year, &month, &day);
    addNumber(std::uint64_t(year), 4).add(compact ? "" : "-").addNumber(month, 2).add(compact ? "" : "-").addNumber(day, 2);
    add(compact ? "-" : " ").addNumber(std::uint64_t(second / 3600), 2).add(compact ? "" : ":");
    addNumber(std::uint64_t(second / 60 % 60), 2).add(compact ? "" : ":").addNumber(std::uint64_t(second % 60), 2);
    return compact ? *this : add(" UTC");
}

CrashText& CrashText::addZero()
{
    if (m_size < kCapacity)
        m_buffer[m_size++] = '\0';
    return *this;
}

const char* CrashText::c_str()
{
    // The buffer holds kCapacity + 1 bytes, so index m_size, at most kCapacity, always fits.
    m_buffer[m_size] = '\0';
    return m_buffer;
}
