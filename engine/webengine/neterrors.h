#pragma once

#include <QString>

// Chromium's network errors by name ("ERR_NAME_NOT_RESOLVED"), as its error pages show them,
// and by the code the framework reports (-105).
class NetErrors
{
public:
    // ERR_FAILED (-2) for a name it does not know.
    static int code(const QString& name);
};
