#pragma once

#include <QApplication>
#include <QTest>

// main() of a test that shows web pages: the web engine wants shared GL contexts.
#define VD_WEB_TEST_MAIN(TestClass)                                  \
    int main(int argc, char** argv)                                  \
    {                                                                \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); \
        QApplication app(argc, argv);                                \
        TestClass test;                                              \
        return QTest::qExec(&test, argc, argv);                      \
    }
