// The least a Qt Widgets program does to show a list, the floor of the
// program's start: a window of the main window's size with a list where the
// main window's file list lies, holding one entry.
#include <QApplication>
#include <QListWidget>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("LOAD"));
    window.resize(461, 440); // 6915 × 6600 twips
    QListWidget list(&window);
    list.setGeometry(8, 80, 167, 292); // 120, 1200 and 2500 × 4380 twips
    list.addItem(QStringLiteral("LEVELS.LVL"));
    window.show();
    return QApplication::exec();
}
