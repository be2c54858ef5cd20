/*
 * Wraps Qt's byte-array helpers for Base64 and percent-encoding, going through UTF-8.
 */
#include "cef_parser.h"

#include <QByteArray>
#include <QString>

CefString CefBase64Encode(const void* data, size_t dataSize)
{
    return QByteArray(static_cast<const char*>(data), int(dataSize)).toBase64().toStdString();
}

CefString CefURIEncode(const CefString& text, bool usePlus)
{
    QByteArray encoded = QByteArray::fromStdString(text.ToString()).toPercentEncoding(usePlus ? " " : "");
    // Blanks were excluded from escaping above so that they can become plus signs here.
    if (usePlus)
        encoded.replace(' ', '+');
    return encoded.toStdString();
}
