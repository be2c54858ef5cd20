/*
 * Maps the names of Chromium's network errors, as its error page reports them, to the negative
 * codes the framework uses. The lookup table is built once, on first use, and NetErrors::code
 * reads it. Any name the table lacks gets ERR_FAILED's code, -2, which the table's own entry for
 * ERR_FAILED also gives, so an unknown name and ERR_FAILED cannot be told apart by the result.
 */
#include "neterrors.h"

#include <QHash>

namespace {

// The errors a page load can end with; the others are reported as ERR_FAILED with their
// name in the error text.
const QHash<QString, int>& codes()
{
    // A function-local static, so the table is built on the first call only; C++11 makes that
    // first construction thread-safe. Every value in it is negative. Keys match exactly and
    // case-sensitively: "err_failed" is not found.
    static const QHash<QString, int> table{
        {QStringLiteral("ERR_FAILED"), -2},
        {QStringLiteral("ERR_ABORTED"), -3},
        {QStringLiteral("ERR_INVALID_ARGUMENT"), -4},
        {QStringLiteral("ERR_FILE_NOT_FOUND"), -6},
        {QStringLiteral("ERR_TIMED_OUT"), -7},
        {QStringLiteral("ERR_UNEXPECTED"), -9},
        {QStringLiteral("ERR_ACCESS_DENIED"), -10},
        {QStringLiteral("ERR_INSUFFICIENT_RESOURCES"), -12},
        {QStringLiteral("ERR_OUT_OF_MEMORY"), -13},
        {QStringLiteral("ERR_BLOCKED_BY_CLIENT"), -20},
        {QStringLiteral("ERR_NETWORK_CHANGED"), -21},
        {QStringLiteral("ERR_BLOCKED_BY_ADMINISTRATOR"), -22},
        {QStringLiteral("ERR_BLOCKED_BY_RESPONSE"), -27},
        {QStringLiteral("ERR_CLEARTEXT_NOT_PERMITTED"), -29},
        {QStringLiteral("ERR_BLOCKED_BY_CSP"), -30},
        {QStringLiteral("ERR_CONNECTION_CLOSED"), -100},
        {QStringLiteral("ERR_CONNECTION_RESET"), -101},
        {QStringLiteral("ERR_CONNECTION_REFUSED"), -102},
        {QStringLiteral("ERR_CONNECTION_ABORTED"), -103},
        {QStringLiteral("ERR_CONNECTION_FAILED"), -104},
        {QStringLiteral("ERR_NAME_NOT_RESOLVED"), -105},
        {QStringLiteral("ERR_INTERNET_DISCONNECTED"), -106},
        {QStringLiteral("ERR_SSL_PROTOCOL_ERROR"), -107},
        {QStringLiteral("ERR_ADDRESS_INVALID"), -108},
        {QStringLiteral("ERR_ADDRESS_UNREACHABLE"), -109},
        {QStringLiteral("ERR_SSL_CLIENT_AUTH_CERT_NEEDED"), -110},
        {QStringLiteral("ERR_TUNNEL_CONNECTION_FAILED"), -111},
        {QStringLiteral("ERR_SSL_VERSION_OR_CIPHER_MISMATCH"), -113},
        {QStringLiteral("ERR_CONNECTION_TIMED_OUT"), -118},
        {QStringLiteral("ERR_PROXY_CONNECTION_FAILED"), -130},
        {QStringLiteral("ERR_NAME_RESOLUTION_FAILED"), -137},
        {QStringLiteral("ERR_NETWORK_ACCESS_DENIED"), -138},
        {QStringLiteral("ERR_CERT_COMMON_NAME_INVALID"), -200},
        {QStringLiteral("ERR_CERT_DATE_INVALID"), -201},
        {QStringLiteral("ERR_CERT_AUTHORITY_INVALID"), -202},
        {QStringLiteral("ERR_CERT_CONTAINS_ERRORS"), -203},
        {QStringLiteral("ERR_CERT_REVOKED"), -206},
        {QStringLiteral("ERR_CERT_INVALID"), -207},
        {QStringLiteral("ERR_INVALID_URL"), -300},
        {QStringLiteral("ERR_DISALLOWED_URL_SCHEME"), -301},
        {QStringLiteral("ERR_UNKNOWN_URL_SCHEME"), -302},
        {QStringLiteral("ERR_INVALID_REDIRECT"), -303},
        {QStringLiteral("ERR_TOO_MANY_REDIRECTS"), -310},
        {QStringLiteral("ERR_UNSAFE_REDIRECT"), -311},
        {QStringLiteral("ERR_UNSAFE_PORT"), -312},
        {QStringLiteral("ERR_INVALID_RESPONSE"), -320},
        {QStringLiteral("ERR_EMPTY_RESPONSE"), -324},
        {QStringLiteral("ERR_RESPONSE_HEADERS_TOO_BIG"), -325},
        {QStringLiteral("ERR_CONTENT_DECODING_FAILED"), -330},
        {QStringLiteral("ERR_HTTP2_PROTOCOL_ERROR"), -337},
        {QStringLiteral("ERR_CONTENT_LENGTH_MISMATCH"), -354},
        {QStringLiteral("ERR_INCOMPLETE_CHUNKED_ENCODING"), -355},
        {QStringLiteral("ERR_QUIC_PROTOCOL_ERROR"), -356},
        {QStringLiteral("ERR_CACHE_MISS"), -400},
    };
    // The reference stays valid for the rest of the program, because the table is static.
    return table;
}

} // namespace

int NetErrors::code(const QString& name)
{
    // For example, "ERR_NAME_NOT_RESOLVED" gives -105. "net::ERR_TIMED_OUT" gives -2, not -7,
    // because the prefix is part of the key, so callers must pass the bare name.
    return codes().value(name, -2);
}
