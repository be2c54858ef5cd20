#pragma once

#include <QPointer>
#include <functional>
#include <memory>

class PageControl;

// The way from a browser and its frames, on any thread, to their page on the Qt GUI thread;
// work sent after the page has gone is dropped.
class PageLink : public std::enable_shared_from_this<PageLink>
{
public:
    // GUI thread.
    void attach(PageControl* page);
    // Runs work with the page on the GUI thread: at once on it, else queued.
    void run(std::function<void(PageControl*)> work);

private:
    QPointer<PageControl> m_page;  // GUI thread
};
