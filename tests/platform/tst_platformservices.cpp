/*
 * Tests the Platform helpers against the folders of a TestHome. User software keys are stored as
 * INI files under the config folder, with sub-key parts mapped to subfolders. The local app data
 * path is the home's data folder. The country code comes from the environment. setDllDirectory
 * accepts a relative path. readPlainFile and AppendFile refuse anything but a plain file, and
 * leave a link's target untouched.
 */
#include "appendfile.h"
#include "platform.h"
#include "testhome.h"

#include <QtTest>

#include <sys/stat.h>

class TestPlatformServices : public QObject
{
    Q_OBJECT

private slots:
    // Checked once for the whole class; the expected paths below come from this home.
    void initTestCase() { QVERIFY(home.isValid()); }

    void registryRoundTrip()
    {
        {
            auto product = Platform::openUserSoftwareKey(QStringLiteral("Velmora Test"));
            product->setValue(QStringLiteral("guid"), QStringLiteral("8c0b6a9e-2f0e-4c5f-9a55-3a8f9d2b7c11"));
            product->setValue(QStringLiteral("run"), QStringLiteral("/opt/Velmora Deck/velmora-deck"));
            product->setValue(QStringLiteral("disableOverrideRunPath"), true);
            // Without a sub-key, the shared key opens.
            auto shared = Platform::openUserSoftwareKey();
            shared->setValue(QStringLiteral("guid"), QStringLiteral("shared-guid"));
        }
        auto product = Platform::openUserSoftwareKey(QStringLiteral("Velmora Test"));
        auto shared = Platform::openUserSoftwareKey();
        QCOMPARE(product->value(QStringLiteral("guid")).toString(),
                 QStringLiteral("8c0b6a9e-2f0e-4c5f-9a55-3a8f9d2b7c11"));
        QCOMPARE(product->value(QStringLiteral("run")).toString(), QStringLiteral("/opt/Velmora Deck/velmora-deck"));
        QCOMPARE(product->value(QStringLiteral("disableOverrideRunPath"), false).toBool(), true);
        QCOMPARE(product->value(QStringLiteral("missing"), false).toBool(), false);
        QCOMPARE(shared->value(QStringLiteral("guid")).toString(), QStringLiteral("shared-guid"));
        // The product key and the shared key live in different files.
        QVERIFY(product->fileName() != shared->fileName());
    }

    void registryKeysStayInTheConfigFolder_data()
    {
        QTest::addColumn<QString>("subKey");
        QTest::addColumn<QString>("file");
        QTest::newRow("shared key") << QString() << "SOFTWARE.ini";
        QTest::newRow("product key") << "VelmoraDeck" << "SOFTWARE/VelmoraDeck.ini";
        // Backslashes separate parts just as slashes do, so each part becomes a folder, as in
        // "Maker\\VelmoraDeck".
        QTest::newRow("nested key") << "Maker\\VelmoraDeck" << "SOFTWARE/Maker/VelmoraDeck.ini";
        // The ".." parts are dropped, so "..\\..\\..\\etc/passwd" keeps only etc and passwd, under
        // SOFTWARE.
        QTest::newRow("parent parts dropped") << "..\\..\\..\\etc/passwd" << "SOFTWARE/etc/passwd.ini";
        // When "." and ".." are dropped, no part is left, so the shared key's file is used.
        QTest::newRow("only dots") << ".\\.." << "SOFTWARE.ini";
    }
    void registryKeysStayInTheConfigFolder()
    {
        QFETCH(QString, subKey);
        QFETCH(QString, file);
        auto key = Platform::openUserSoftwareKey(subKey);
        // The whole path must equal the config folder plus the expected relative file.
        QCOMPARE(key->fileName(), home.config() + QLatin1Char('/') + file);
    }

    void localAppDataIsTheUserDataFolder()
    {
        QCOMPARE(Platform::localAppDataPath(), home.data());
    }

    void geographicCode_data()
    {
        QTest::addColumn<QStringList>("environment");  // NAME=value; a bare NAME means set but empty
        QTest::addColumn<QString>("code");
        QTest::newRow("override") << QStringList{"VELMORA_GEO_ISO2=jp", "LANG=en_US.UTF-8"} << "JP";
        // A set but empty override gives an empty code even though LANG names a territory.
        QTest::newRow("empty override means unknown") << QStringList{"VELMORA_GEO_ISO2", "LANG=ja_JP.UTF-8"} << "";
        // An override that is not a two-letter code gives an empty code.
        QTest::newRow("bad override") << QStringList{"VELMORA_GEO_ISO2=Japan"} << "";
        QTest::newRow("from LANG") << QStringList{"LANG=ja_JP.UTF-8"} << "JP";
        // LC_ALL is read before LANG, and the "@euro" modifier does not hide the territory DE.
        QTest::newRow("LC_ALL first") << QStringList{"LC_ALL=de_DE@euro", "LANG=ja_JP.UTF-8"} << "DE";
        QTest::newRow("LC_ADDRESS before LANG") << QStringList{"LC_ADDRESS=fr_FR", "LANG=en_US"} << "FR";
        // "C.UTF-8" has no territory part, so the code is empty.
        QTest::newRow("no territory") << QStringList{"LANG=C.UTF-8"} << "";
        QTest::newRow("nothing set") << QStringList{} << "";
    }
    void geographicCode()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, code);
        // All four are cleared first, so the outer environment and earlier rows cannot decide the
        // result.
        for (const char* name : {"VELMORA_GEO_ISO2", "LC_ALL", "LC_ADDRESS", "LANG"})
            qunsetenv(name);
        // The text before '=' is the name and the rest is the value, so a bare "NAME" is set with
        // an empty value.
        for (const QString& entry : environment)
            qputenv(entry.section(QLatin1Char('='), 0, 0).toLatin1().constData(),
                    entry.section(QLatin1Char('='), 1).toLocal8Bit());
        QCOMPARE(Platform::userGeoIso2(), code);
    }

    void dllDirectoryIsHarmless()
    {
        // A relative path is accepted and reports success.
        QVERIFY(Platform::setDllDirectory(QStringLiteral("./cef")));
    }

    // The log, the crash record and every file read by name: a link, a FIFO nobody writes to
    // or a folder under the name is refused at once, and the file a link leads to stays as
    // it was; a plain file is read and appended to.
    void onlyPlainFilesAreOpened_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("plain");
        QTest::newRow("plain file") << "plain" << true;
        QTest::newRow("symbolic link") << "link" << false;
        QTest::newRow("FIFO without a writer") << "fifo" << false;
        QTest::newRow("folder") << "folder" << false;
    }

    void onlyPlainFilesAreOpened()
    {
        QFETCH(QString, kind);
        QFETCH(bool, plain);
        QTemporaryDir folder;
        const QString outside = folder.filePath(QStringLiteral("outside.txt"));
        const QString path = folder.filePath(QStringLiteral("name"));
        QFile target(outside);
        QVERIFY(target.open(QIODevice::WriteOnly) && target.write("outside\n") == 8);
        target.close();
        if (kind == QLatin1String("plain"))
            QVERIFY(QFile::copy(outside, path));
        else if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(outside, path));
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QDir().mkdir(path));

        QString error;
        // The limit of 1024 is far above the 8 bytes; a refused name gives an empty array.
        QCOMPARE(Platform::readPlainFile(path, 1024, &error), plain ? QByteArray("outside\n") : QByteArray());
        // An error text is set exactly when the name is refused.
        QCOMPARE(error.isEmpty(), plain);

        AppendFile file(path);
        QCOMPARE(file.isOpen(), plain);
        QCOMPARE(file.errorString().isEmpty(), plain);
        QCOMPARE(file.append("line\n"), plain);
        // 13 is the 8 copied bytes plus the 5 bytes of "line\n"; a file that never opened reports
        // -1.
        QCOMPARE(file.currentSize(), plain ? qint64(13) : qint64(-1));
        QVERIFY(target.open(QIODevice::ReadOnly));
        // The target keeps its 8 bytes in every row: the plain row appends to a copy, and the
        // others must not write through the name.
        QCOMPARE(target.readAll(), QByteArray("outside\n"));
    }

private:
    TestHome home;
};

QTEST_GUILESS_MAIN(TestPlatformServices)
#include "tst_platformservices.moc"
