<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CefWidget</name>
    <message>
        <source>Loading game. Please wait...</source>
        <translation>Das Spiel wird geladen. Bitte warten …</translation>
    </message>
</context>
<context>
    <name>Farplay</name>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Maximieren</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Press ESC to exit fullscreen.</source>
        <translation>Drücke ESC, um den Vollbildmodus zu verlassen.</translation>
    </message>
    <message>
        <source>Sign in Velmora Deck</source>
        <translation>Bei Velmora Deck anmelden</translation>
    </message>
</context>
<context>
    <name>FarplayClass</name>
    <message>
        <source>Farplay</source>
        <translation>Farplay</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
</context>
<context>
    <name>PageDialogs</name>
    <message>
        <source>Leave this page?</source>
        <translation>Diese Seite verlassen?</translation>
    </message>
    <message>
        <source>This page says</source>
        <translation>Diese Seite meldet</translation>
    </message>
    <message>
        <source>%1 says</source>
        <translation>%1 meldet</translation>
    </message>
    <message>
        <source>Changes you made may not be saved.</source>
        <translation>Ihre Änderungen werden eventuell nicht gespeichert.</translation>
    </message>
    <message>
        <source>Leave</source>
        <translation>Verlassen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Stay</source>
        <translation>Bleiben</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Accepted files (%1)</source>
        <translation>Passende Dateien (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>PluginManager</name>
    <message>
        <source>Velmora Deck stopped unexpectedly last time, during the %1 step of its main window (%2). It has been started again.

Crash report: %3</source>
        <translation>Velmora Deck wurde beim letzten Mal unerwartet beendet, im Schritt %1 seines Hauptfensters (%2). Es wurde erneut gestartet.

Absturzbericht: %3</translation>
    </message>
    <message>
        <source>Set aside because it stopped Velmora Deck last time: %1. It is tried again once it is updated.</source>
        <translation>Zurückgestellt, weil es Velmora Deck beim letzten Mal beendet hat: %1. Nach einem Update wird es erneut versucht.</translation>
    </message>
    <message>
        <source>Velmora Deck cannot show its main window. These plug-ins did not start:

%1

A plug-in set aside after a crash is tried again once it is updated.</source>
        <translation>Velmora Deck kann sein Hauptfenster nicht zeigen. Diese Plug-ins sind nicht gestartet:

%1

Ein nach einem Absturz zurückgestelltes Plug-in wird nach einem Update erneut versucht.</translation>
    </message>
</context>
<context>
    <name>Waitloading</name>
    <message>
        <source>Loading</source>
        <translation>Wird geladen</translation>
    </message>
</context>
</TS>
