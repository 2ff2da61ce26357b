#include <QApplication>

#include "app/MainForm.h"
#include "app/ProgramStart.h"
#include "core/DataFolder.h"
#include "core/Https.h"

int main(int argc, char** argv)
{
    InitHttps();
    QApplication app(argc, argv);
    SetApplicationIdentity();
    InstallWindowServices();
    InitDataPath();

    int result = 0;
    {
        TMainForm mainForm;
        mainForm.show();
        result = QApplication::exec();
    }
    RemoveWindowServices();
    return result;
}
