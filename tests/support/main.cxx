// Test entry: a QApplication when the program links the widgets (offscreen),
// else a QCoreApplication, so Qt classes that need an application work.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#if __has_include(<QApplication>) && defined(QT_WIDGETS_LIB)
#include <QApplication>
#define TINDREL_TEST_WIDGETS 1
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
#ifdef TINDREL_TEST_WIDGETS
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
