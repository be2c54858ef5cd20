#pragma once

#include <QObject>
#include <QString>

// A plug-in with a window of its own that can show the user a notice from the launcher or
// from another plug-in (the main window does). Optional: a plug-in's object answers it
// beside its other interfaces, and callers fall back when it does not.
class IUserNotice
{
public:
    // Shows text to the user; whether it is on screen now (false when the window is not
    // showing, so the caller may tell the user another way).
    virtual bool showNotice(const QString& text) = 0;

protected:
    ~IUserNotice() = default;
};

#define IUserNotice_iid "HXL.IUserNotice/1.0"
Q_DECLARE_INTERFACE(IUserNotice, IUserNotice_iid)
