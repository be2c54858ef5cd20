/*
 * Keeps a page pointer and posts work to it on the GUI thread.
 */
#include "pagelink.h"

#include "pagecontrol.h"

#include <QCoreApplication>

void PageLink::attach(PageControl* page)
{
    m_page = page;
}

void PageLink::run(std::function<void(PageControl*)> work)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self = shared_from_this(), work] {
            // A page destroyed meanwhile reads null here, and the work is dropped.
            if (PageControl* page = self->m_page)
                work(page);
        },
        Qt::AutoConnection);
}
