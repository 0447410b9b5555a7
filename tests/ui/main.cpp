#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>

#include <QApplication>

#include <gtest/gtest.h>

#include "common/PasswordHash.h"

// Widget tests need one QApplication for the whole run; they run without a display and
// with the cheap password hash so a login does not cost a second.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    hemu::useMinimumHashCostForTests();
    QApplication app(argc, argv);
    // As the program does: file names reach the database engine as UTF-8 whatever LANG says.
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
