#pragma once

#include <cstddef>
#include <cstdint>

// A text built in a fixed buffer without allocating, for a crash handler: every operation
// is async-signal-safe. What does not fit is cut off.
class CrashText
{
public:
    CrashText& add(const char* text);
    CrashText& add(const char* text, std::size_t length);
    CrashText& addNumber(std::uint64_t number, int minimumDigits = 1, unsigned base = 10);
    // "2026-12-13 10:15:00 UTC", or with compact "20261213-101500".
    CrashText& addTime(std::int64_t secondsSinceEpoch, bool compact = false);
    // A terminating zero byte, as a separator inside the text.
    CrashText& addZero();

    const char* data() const { return m_buffer; }
    std::size_t size() const { return m_size; }
    // The text as a zero-terminated string.
    const char* c_str();

private:
    static constexpr std::size_t kCapacity = 8192;
    char m_buffer[kCapacity + 1];
    std::size_t m_size = 0;
};
