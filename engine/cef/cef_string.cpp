/*
 * Converts between the UTF-16 text a CefString holds and UTF-8 or wide strings, with QString doing
 * each conversion.
 */
#include "cef_string.h"

#include <QString>

// A null pointer gives an empty string.
CefString::CefString(const char* text)
    : m_text(text ? QString::fromUtf8(text).toStdU16String() : std::u16string())
{
}

CefString::CefString(const std::string& text)
    : m_text(QString::fromStdString(text).toStdU16String())
{
}

CefString::CefString(const std::wstring& text)
    : m_text(QString::fromStdWString(text).toStdU16String())
{
}

std::string CefString::ToString() const
{
    return QString::fromStdU16String(m_text).toStdString();
}

std::wstring CefString::ToWString() const
{
    return QString::fromStdU16String(m_text).toStdWString();
}
