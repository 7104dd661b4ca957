// zqp3-portholder DEVICE: another program that holds a serial device, for the
// tests of the link diagnosis. Opens DEVICE through Qt's serial port (which
// leaves its lock file, as every program built on it does), prints "held" and
// keeps it open until its input ends.
#include <QSerialPort>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zqp3-portholder DEVICE\n");
        return 1;
    }
    QSerialPort port(QString::fromLocal8Bit(argv[1]));
    if (!port.open(QIODevice::ReadWrite)) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[1], qPrintable(port.errorString()));
        return 2;
    }
    std::printf("held\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) { }
    port.close();
    return 0;
}
