#include "model/ProgramState.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ProgramState state;
    QMainWindow window;
    window.setWindowTitle(state.BuildTitle());
    window.resize(800, 600);
    window.show();
    return app.exec();
}
