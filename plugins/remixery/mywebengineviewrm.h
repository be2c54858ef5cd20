#pragma once

#include "mywebengineview.h"

#include "useractivation.h"

// The Remixery page's view. Hiding it must not tell the page that it is hidden: the web
// application keeps running (timers, media, pushes) while the launcher shows another page.
// It also notes the user's own clicks and key presses, so that only what the user did can
// send an address to the desktop's browser.
class MyWebEngineViewRM : public MyWebEngineView
{
    Q_OBJECT

public:
    explicit MyWebEngineViewRM(QWidget* parent = nullptr);

    // Whether the user clicked or pressed a key in the view within UserActivation::kWindowMs;
    // it counts once.
    bool takeUserActivation() { return m_activation.take(); }

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UserActivation m_activation;
};
