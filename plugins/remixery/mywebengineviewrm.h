#pragma once

#include "mywebengineview.h"

#include <QElapsedTimer>

// The Remixery page's view. Hiding it must not tell the page that it is hidden: the web
// application keeps running (timers, media, pushes) while the launcher shows another page.
// It also notes the user's own clicks and key presses, so that only what the user did can
// send an address to the desktop's browser.
class MyWebEngineViewRM : public MyWebEngineView
{
    Q_OBJECT

public:
    // How long a click or key press lets the page act on it, as Chromium's own user
    // activation lasts.
    static constexpr int kUserActivationMs = 5000;

    explicit MyWebEngineViewRM(QWidget* parent = nullptr);

    // Whether the user clicked or pressed a key in the view within kUserActivationMs; it
    // counts once.
    bool takeUserActivation();

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QElapsedTimer m_lastInput;  // invalid: no input not yet used
};
