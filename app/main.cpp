/*
 * Sets up HTTPS, creates the application and exits with RunProgram's result.
 */
#include "app/ProgramStart.h"
#include "app/TindrelApplication.h"
#include "core/Https.h"

int main(int argc, char** argv)
{
    InitHttps();
    TindrelApplication app(argc, argv);
    return RunProgram();
}
