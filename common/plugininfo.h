#pragma once

#include <QString>
#include <QUrl>

#include <cstddef>
#include <type_traits>

// Description of one loaded plug-in. The host allocates one per accepted plug-in and lets
// the plug-in fill it; no plug-in of this client fills it.
struct PluginInfo
{
    QString name;
    QString version;
    QString vendor;
    QString description;
    QUrl homePage;
};

// The host allocates it and a plug-in built apart fills it: its layout is part of the contract.
static_assert(std::is_standard_layout_v<PluginInfo>);
static_assert(offsetof(PluginInfo, version) == 1 * sizeof(QString));
static_assert(offsetof(PluginInfo, vendor) == 2 * sizeof(QString));
static_assert(offsetof(PluginInfo, description) == 3 * sizeof(QString));
static_assert(offsetof(PluginInfo, homePage) == 4 * sizeof(QString));
static_assert(std::is_same_v<decltype(PluginInfo::homePage), QUrl>);
