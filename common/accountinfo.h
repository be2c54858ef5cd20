#pragma once

#include <QMetaType>
#include <QString>

#include <cstddef>
#include <type_traits>

// The signed-in user as the account plug-in describes it. The client reads only email,
// userId, token and signedIn; the other members are the account plug-in's own.
struct ACCOUNTINFO
{
    QString displayName;
    QString email;
    QString userId;
    QString avatarUrl;
    QString countryCode;
    QString loginProvider;
    QString token;
    bool signedIn = false;
    QString expiresAt;
    bool newUser = false;
};

// Plug-ins built apart pass this record to each other: its layout is part of the contract.
static_assert(std::is_standard_layout_v<ACCOUNTINFO>);
static_assert(offsetof(ACCOUNTINFO, email) == 1 * sizeof(QString));
static_assert(offsetof(ACCOUNTINFO, userId) == 2 * sizeof(QString));
static_assert(offsetof(ACCOUNTINFO, token) == 6 * sizeof(QString));
static_assert(offsetof(ACCOUNTINFO, signedIn) == 7 * sizeof(QString));
static_assert(offsetof(ACCOUNTINFO, expiresAt) > offsetof(ACCOUNTINFO, signedIn));
static_assert(offsetof(ACCOUNTINFO, newUser) == offsetof(ACCOUNTINFO, expiresAt) + sizeof(QString));
static_assert(std::is_same_v<decltype(ACCOUNTINFO::signedIn), bool> && std::is_same_v<decltype(ACCOUNTINFO::newUser), bool>);

Q_DECLARE_METATYPE(ACCOUNTINFO)
