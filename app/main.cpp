/*
 * Runs Main() inside the Qt application's lifetime.
 */
#include "app/ProgramEntry.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Must exist before Main() creates widgets, and outlive them.
    QApplication app(argc, argv);
    return Main();
}
