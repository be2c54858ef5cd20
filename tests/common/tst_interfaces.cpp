/*
 * Checks the binary agreements that plug-ins built apart from each other rely on, without loading
 * any plug-in. It checks each interface operation's position in its virtual table, each
 * interface's Qt identifier text and each provider id's text. It also checks casting one object to
 * each interface it declares, the null handling of findPluginInterface, and shared types the
 * meta-type system knows by name. Two local classes, AccountPlugin and MapManager, play a plug-in
 * and a plug-in manager, so the cast and lookup tests need no host.
 */
#include "iaccount.h"
#include "ibrowser.h"
#include "iburiedpoint.h"
#include "ifiledownhandle.h"
#include "ihttpdaomgr.h"
#include "imainwindow.h"
#include "imygame.h"
#include "iplugin.h"
#include "ipluginmanager.h"
#include "iremixery.h"
#include "isetting.h"
#include "isidebar.h"
#include "isimulatormgr.h"
#include "istrategy.h"
#include "pluginids.h"
#include "pluginlookup.h"
#include "simpleplugin.h"

#include <QtTest>

#include <cstdint>
#include <cstring>

namespace {

// The position of a virtual operation in its class's table, read from a pointer to it on
// the Itanium C++ ABI (g++ and clang): such a pointer holds 1 + the byte offset in the table.
template <typename MemberFunction>
int vtableSlot(MemberFunction function)
{
    // On this ABI a pointer to a member function is two words: an address-or-offset word and a
    // this-adjustment word. Any other size means another layout, so the build stops rather than
    // reading it.
    static_assert(sizeof(function) == 2 * sizeof(std::uintptr_t), "Itanium member pointer expected");
    std::uintptr_t words[2];
    // memcpy reads the pointer's bytes without treating the pointer itself as another type.
    std::memcpy(words, &function, sizeof words);
    // A virtual operation's first word is 1 + its byte offset, so it is odd. A plain function's
    // address is even, so it yields -1.
    if ((words[0] & 1) == 0)
        return -1;  // not virtual
    // For example, on a 64-bit build the fourth slot lies at byte offset 24. The pointer holds 25,
    // and (25 - 1) / 8 gives 3.
    return int((words[0] - 1) / sizeof(void*));
}

// A plug-in with several interfaces, as a platform plug-in would be.
class AccountPlugin : public QObject, public SimplePlugin, public IAccount, public ISideBar
{
    Q_OBJECT
    Q_INTERFACES(IPlugin IAccount ISideBar)

public:
    // SimplePlugin gets this object and the account provider id; the lookup test files the plug-in
    // under the same id in MapManager.
    AccountPlugin() : SimplePlugin(this, kAccountPluginId) {}
    // One override satisfies both declarations, so either interface hands back this same QObject
    // for qobject_cast to work on.
    QObject* getObject() override { return this; }  // IPlugin's and IAccount's
    // Returns the member by reference, so callers see later changes to info without calling again.
    const ACCOUNTINFO& accountInfo() override { return info; }
    void refreshAccessToken() override {}

    ACCOUNTINFO info;
};

// An IPluginManager whose only working operation is getPlugin, answered from a hash the test
// fills; every other operation returns an empty value.
class MapManager : public IPluginManager
{
public:
    QObject* getObject() override { return nullptr; }
    QString managerText() override { return QString(); }
    void attachHook(void*) override {}
    // QHash::value returns nullptr for an id that was never inserted, which gives the lookup test
    // its unknown-provider case.
    IPlugin* getPlugin(const QUuid& id) override { return plugins.value(id); }
    PluginInfo* getPluginInfo(const QUuid&) override { return nullptr; }

    QHash<QUuid, IPlugin*> plugins;
};

} // namespace

class TestInterfaces : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs the slot read from the built interface with the slot the platform's plug-ins
    // expect. A virtual declaration added, removed or moved before an operation shifts its slot
    // and fails the row. Gaps in the expected numbers are operations that have no row here.
    void slotPositions_data()
    {
        QTest::addColumn<int>("actual");
        QTest::addColumn<int>("expected");
// ROW names its row "Interface::operation" by stringizing both arguments, and takes the
// operation's address as a pointer to member for vtableSlot.
#define ROW(Interface, operation, slot) \
    QTest::newRow(#Interface "::" #operation) << vtableSlot(&Interface::operation) << (slot)

        // Expecting 0 means nothing virtual may be declared before getObject, not even a
        // destructor; compare IFileDownHandle below.
        ROW(IPlugin, getObject, 0);
        ROW(IPlugin, getUuid, 1);
        ROW(IPlugin, getInfo, 2);
        ROW(IPlugin, prepare, 3);
        ROW(IPlugin, init, 4);
        ROW(IPlugin, initFinished, 5);
        ROW(IPlugin, start, 6);
        ROW(IPlugin, stop, 7);

        ROW(IPluginManager, getObject, 0);
        ROW(IPluginManager, managerText, 1);
        ROW(IPluginManager, attachHook, 2);
        ROW(IPluginManager, getPlugin, 3);
        ROW(IPluginManager, getPluginInfo, 4);

        ROW(IRemixery, createBrowser, 0);
        ROW(IRemixery, lookUpHost, 1);
        ROW(IRemixery, sendMessage, 2);
        ROW(IRemixery, clientRealSearch, 3);
        ROW(IRemixery, clientGotoSearch, 4);
        ROW(IRemixery, updateLanguage, 5);
        ROW(IRemixery, setBrowserVisible, 6);
        ROW(IRemixery, receiveModedGameList, 7);
        ROW(IRemixery, switchPage, 8);
        ROW(IRemixery, notifyInstalledAppsChanged, 9);
        ROW(IRemixery, browserText, 10);
        ROW(IRemixery, updateUserConfig, 11);
        ROW(IRemixery, switchToRMGame, 12);
        ROW(IRemixery, setupMod, 13);
        ROW(IRemixery, modedGameList, 14);
        ROW(IRemixery, apkUrl, 15);
        ROW(IRemixery, addModedGameListObserver, 16);
        ROW(IRemixery, isRemixerySupported, 17);

        // On this ABI a virtual destructor fills two slots where the platform's compiler
        // fills one, so each later operation sits one further down.
        ROW(IFileDownHandle, onDownloadFinished, 1 + 1);
        ROW(IFileDownHandle, onDownloadProgress, 2 + 1);
        ROW(IFileDownHandle, onDownloadFailed, 3 + 1);

        // Only some of IMainWindow's operations have rows; getObject at 0 and preInit at 4 mean
        // three other virtual operations lie between them.
        ROW(IMainWindow, getObject, 0);
        ROW(IMainWindow, preInit, 4);
        ROW(IMainWindow, requestLogin, 15);
        ROW(IMainWindow, currentPage, 16);
        ROW(IMainWindow, closeBootAnimation, 19);
        ROW(IMainWindow, changeBannerBackground, 20);
        ROW(IMainWindow, isLoadingShown, 24);
        ROW(IMainWindow, quitRequested, 26);
        ROW(IMainWindow, searchInGooglePlay, 29);
        ROW(IMainWindow, showRealSearchResult, 35);

        ROW(IAccount, getObject, 0);
        ROW(IAccount, accountInfo, 3);
        ROW(IAccount, refreshAccessToken, 5);

        ROW(IBuriedpoint, postUploadEffects, 0);
        ROW(IBuriedpoint, postEffectsTriggered, 1);
        ROW(IBuriedpoint, postModEvents, 2);
        ROW(IBuriedpoint, postActiveUsers, 3);
        ROW(IBuriedpoint, report, 4);
        ROW(IBuriedpoint, postStreamGameClick, 6);
        ROW(IBuriedpoint, isDone, 8);
        ROW(IBuriedpoint, reportFinal, 10);

        ROW(IHttpDaoMgr, addTask, 0);
        ROW(IHttpDaoMgr, removeHandle, 4);

        ROW(IMyGame, enginesWithout, 5);
        ROW(IMyGame, enginesWith, 6);
        ROW(IMyGame, defaultEngines, 7);
        ROW(IMyGame, engineName, 8);
        ROW(IMyGame, switchToGameType, 20);
        ROW(IMyGame, engineType, 23);
        ROW(IMyGame, openStoreUrl, 24);
        ROW(IMyGame, setShareId, 41);
        ROW(IMyGame, openGame, 45);
        ROW(IMyGame, installOrPlay, 46);
        ROW(IMyGame, leaveRmGame, 54);

        ROW(ISetting, oneButtonConfig, 2);
        ROW(ISetting, registerReceiver, 3);

        ROW(ISimulatorMgr, requestApkUrl, 14);
        ROW(ISimulatorMgr, clientVersion, 17);
        ROW(ISimulatorMgr, installedApps, 21);
        ROW(ISimulatorMgr, hasPlayStore, 31);
        ROW(ISimulatorMgr, updateAccount, 41);
        // Slot 63 means sixty-three virtual entries precede machineUuid, so a shift anywhere among
        // them fails this row.
        ROW(ISimulatorMgr, machineUuid, 63);

        ROW(IStrategy, reportLaunch, 1);
        ROW(IStrategy, systemConfig, 3);
#undef ROW
    }
    // An actual of -1 means the named operation is not virtual at all, which no expected slot
    // matches.
    void slotPositions()
    {
        QFETCH(int, actual);
        QFETCH(int, expected);
        QCOMPARE(actual, expected);
    }

    // qobject_interface_iid returns the text given to Q_DECLARE_INTERFACE. qobject_cast to an
    // interface matches by this text, so plug-ins built apart from the host must declare identical
    // texts.
    void interfaceIds_data()
    {
        QTest::addColumn<QByteArray>("actual");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("IPlugin") << QByteArray(qobject_interface_iid<IPlugin*>()) << QByteArray("HXL.IPlugin/1.0");
        QTest::newRow("IPluginManager") << QByteArray(qobject_interface_iid<IPluginManager*>())
                                        << QByteArray("HXL.IPluginManager/1.0");
        QTest::newRow("IAccount") << QByteArray(qobject_interface_iid<IAccount*>()) << QByteArray("HXL.IAccount/1.0");
        QTest::newRow("IBrowser") << QByteArray(qobject_interface_iid<IBrowser*>()) << QByteArray("HXL.IBrowser/1.0");
        QTest::newRow("IBuriedpoint") << QByteArray(qobject_interface_iid<IBuriedpoint*>())
                                      << QByteArray("HXL.IBuriedpoint/1.0");
        QTest::newRow("IRemixery") << QByteArray(qobject_interface_iid<IRemixery*>()) << QByteArray("HXL.IRemixery/1.0");
        QTest::newRow("IHttpDaoMgr") << QByteArray(qobject_interface_iid<IHttpDaoMgr*>())
                                     << QByteArray("HXL.IHttpDaoMgr/1.0");
        QTest::newRow("IMainWindow") << QByteArray(qobject_interface_iid<IMainWindow*>())
                                     << QByteArray("HXL.IMainWindow/1.0");
        QTest::newRow("IMyGame") << QByteArray(qobject_interface_iid<IMyGame*>()) << QByteArray("HXL.IMyGame/1.0");
        QTest::newRow("ISetting") << QByteArray(qobject_interface_iid<ISetting*>()) << QByteArray("HXL.ISetting/1.0");
        QTest::newRow("ISideBar") << QByteArray(qobject_interface_iid<ISideBar*>()) << QByteArray("HXL.ISideBar/1.0");
        QTest::newRow("ISimulatorMgr") << QByteArray(qobject_interface_iid<ISimulatorMgr*>())
                                       << QByteArray("HXL.ISimulatorMgr/1.0");
        QTest::newRow("IStrategy") << QByteArray(qobject_interface_iid<IStrategy*>()) << QByteArray("HXL.IStrategy/1.0");
    }
    void interfaceIds()
    {
        QFETCH(QByteArray, actual);
        QFETCH(QByteArray, expected);
        QCOMPARE(actual, expected);
    }

    // Plug-ins built apart find each other by these texts.
    void providerIdsAsTheHostRegistersThem_data()
    {
        // QUuid::toString's default form, in braces with lower-case hex, is compared with the text
        // the host registers. A constant that differs in a single digit fails its row.
        QTest::addColumn<QUuid>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("account") << kAccountPluginId << "{91240a5d-8a30-46b6-b9db-40412ff98cc4}";
        QTest::newRow("browser") << kBrowserPluginId << "{f4101670-6e1d-4e94-83a4-2a8c81b0ea90}";
        QTest::newRow("statistics") << kBuriedpointPluginId << "{d648d6aa-6bfa-42fb-a488-27c34bedd784}";
        QTest::newRow("remixery") << kRemixeryPluginId << "{1864879f-972e-4fde-913a-1b7b8e7a448d}";
        QTest::newRow("network") << kHttpDaoMgrPluginId << "{c16069d4-2677-4971-a0d4-cb915080ad6c}";
        QTest::newRow("main window") << kMainWindowPluginId << "{243c31c1-2d9b-56cb-adac-def801894f8e}";
        QTest::newRow("game library") << kMyGamePluginId << "{92235871-54dd-40b0-a498-b813a284798e}";
        QTest::newRow("settings") << kSettingPluginId << "{2aa56a0e-6afc-36ec-8308-9fc0e2a2d9e8}";
        QTest::newRow("side bar") << kSideBarPluginId << "{7d11d166-98c7-bfd3-6e21-37594223d3e1}";
        QTest::newRow("emulator manager") << kSimulatorMgrPluginId << "{7efbd8f1-de24-5ddc-83c5-24c0b1e0617e}";
        QTest::newRow("strategy") << kStrategyPluginId << "{66fe8a25-dc02-4806-a68d-537ec7a2b626}";
    }
    void providerIdsAsTheHostRegistersThem()
    {
        QFETCH(QUuid, id);
        QFETCH(QString, text);
        QCOMPARE(id.toString(), text);
    }

    void oneObjectAnswersEachOfItsInterfaces()
    {
        // With several bases, each interface's sub-object sits at its own address inside the one
        // object. static_cast computes that address, and qobject_cast must return the same one.
        AccountPlugin plugin;
        QObject* object = &plugin;
        QCOMPARE(qobject_cast<IPlugin*>(object), static_cast<IPlugin*>(&plugin));
        QCOMPARE(qobject_cast<IAccount*>(object), static_cast<IAccount*>(&plugin));
        QCOMPARE(qobject_cast<ISideBar*>(object), static_cast<ISideBar*>(&plugin));
        // For interfaces, qobject_cast goes through qt_metacast with the identifier text, so a
        // call with the text directly must land on the IAccount sub-object too.
        QCOMPARE(object->qt_metacast("HXL.IAccount/1.0"), static_cast<void*>(static_cast<IAccount*>(&plugin)));
        // Interfaces left out of Q_INTERFACES give nullptr, even though the object is a plug-in.
        QVERIFY(!qobject_cast<IMainWindow*>(object));
        QVERIFY(!qobject_cast<IRemixery*>(object));
    }

    void lookupChainIsNullSafe_data()
    {
        // Each row breaks the chain from manager to plug-in to object to interface at a different
        // link, and only the last row reaches the interface. kMainWindowPluginId is never inserted
        // into the manager.
        QTest::addColumn<bool>("withManager");
        QTest::addColumn<QUuid>("provider");
        QTest::addColumn<bool>("found");
        QTest::newRow("no manager") << false << kAccountPluginId << false;
        QTest::newRow("unknown provider") << true << kMainWindowPluginId << false;
        QTest::newRow("plug-in without object") << true << kStrategyPluginId << false;
        QTest::newRow("object without the interface") << true << kSettingPluginId << false;
        QTest::newRow("found") << true << kAccountPluginId << true;
    }
    void lookupChainIsNullSafe()
    {
        QFETCH(bool, withManager);
        QFETCH(QUuid, provider);
        QFETCH(bool, found);
        // All three plug-ins are built afresh for each row and live on the stack, so the raw
        // pointers in the manager's hash stay valid for the call.
        AccountPlugin account;
        QObject plainObject;
        SimplePlugin plain(&plainObject, kSettingPluginId);  // its object implements nothing
        SimplePlugin hollow(nullptr, kStrategyPluginId);     // it has no object
        MapManager manager;
        manager.plugins.insert(kAccountPluginId, &account);
        manager.plugins.insert(kSettingPluginId, &plain);
        manager.plugins.insert(kStrategyPluginId, &hollow);

        // With no manager the expected result is nullptr, so findPluginInterface must not call
        // through a null manager.
        IPluginManager* used = withManager ? &manager : nullptr;
        IAccount* result = findPluginInterface<IAccount>(used, provider);
        QCOMPARE(result, found ? static_cast<IAccount*>(&account) : nullptr);
    }

    void sharedTypesKnownByTheirSignatureNames()
    {
        // QMetaType::type looks a type up by the text used in signal and slot signatures. An
        // unregistered name gives UnknownType, and a name registered for another type gives an id
        // that differs from qMetaTypeId.
        const int accountType = QMetaType::type("ACCOUNTINFO");
        QVERIFY(accountType != QMetaType::UnknownType);
        QCOMPARE(accountType, qMetaTypeId<ACCOUNTINFO>());
        // The nested enum must be registered under its qualified name, as it is written in a
        // signature.
        QVERIFY(QMetaType::type("IMyGame::GameType") != QMetaType::UnknownType);

        // A default-constructed ACCOUNTINFO must read as signed out and not new, with empty email,
        // user id and token.
        const ACCOUNTINFO blank;
        QVERIFY(!blank.signedIn && !blank.newUser);
        QVERIFY(blank.email.isEmpty() && blank.userId.isEmpty() && blank.token.isEmpty());
    }

    void modedGamesCompareByPackage()
    {
        // Of the four fields, a and b share only the second, the package text, and compare equal;
        // a and c differ only in it and compare unequal.
        const ModedGame a{QStringLiteral("1"), QStringLiteral("com.demo"), QStringLiteral("Demo"), QString()};
        const ModedGame b{QStringLiteral("2"), QStringLiteral("com.demo"), QStringLiteral("Other"), QStringLiteral("u")};
        const ModedGame c{QStringLiteral("1"), QStringLiteral("com.other"), QStringLiteral("Demo"), QString()};
        QVERIFY(a == b);
        QVERIFY(a != c);
        // indexOf uses the same operator==, so it finds b at index 1 although b differs from a in
        // three fields.
        QCOMPARE(QList<ModedGame>({c, b}).indexOf(a), 1);
    }
};

// No application object is created, since none of these tests needs an event loop.
QTEST_APPLESS_MAIN(TestInterfaces)
#include "tst_interfaces.moc"
