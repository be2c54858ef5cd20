#pragma once

#include "bevent.h"
#include "modedgamelistchangedevent.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>

// An observer of the moded game list: counts the lists it is told of.
class ListObserver : public QObject
{
public:
    int lists = 0;
    const QList<ModedGame>* last = nullptr;

    // Posts a marker behind whatever is already queued for this observer and waits for it,
    // so that no list posted before it is still on its way.
    bool settle()
    {
        const int before = m_markers;
        QCoreApplication::postEvent(this, new QEvent(markerType()));
        return QTest::qWaitFor([this, before] { return m_markers > before; }, 5000);
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == markerType()) {
            ++m_markers;
            return true;
        }
        if (e->type() != BEvent::ModedGameListChange)
            return QObject::event(e);
        ++lists;
        last = static_cast<ModedGameListChangedEvent*>(e)->list;
        return true;
    }

private:
    static QEvent::Type markerType()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    int m_markers = 0;
};
