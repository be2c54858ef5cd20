#pragma once

#include "velmoracommon_export.h"

#include <QElapsedTimer>

class QEvent;

// What a browser calls transient user activation: the user clicked, touched or pressed a key
// (Escape aside, as in browsers) in a view within kWindowMs. A script's synthetic events never
// pass through Qt's event delivery, so only the user's own acts count. GUI thread.
class VELMORACOMMON_EXPORT UserActivation
{
public:
    static constexpr int kWindowMs = 5000;

    // Notes event when it is an act of the user's; whether it was.
    bool note(const QEvent* event);
    bool isActive() const;
    // Whether it is active; it counts once.
    bool take();
    void clear() { m_lastAct.invalidate(); }

private:
    QElapsedTimer m_lastAct;  // invalid: no act to count
};
