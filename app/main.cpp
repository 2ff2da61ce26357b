#include <QApplication>

#include "app/MainForm.h"
#include "app/ProgramStart.h"
#include "core/DataFolder.h"

int main(int argc, char** argv)
{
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
