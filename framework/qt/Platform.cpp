#include "framework/Platform.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

struct CPlatform::Impl {
    QApplication app;
    Impl(int& argc, char** argv) : app { argc, argv } { }
};

CPlatform::CPlatform(int& argc, char** argv)
{
    // Without this, Qt scales windows by the screen's factor and a window pixel
    // is no longer a device pixel.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    m_impl = std::make_unique<Impl>(argc, argv);
    // One style everywhere, so that the system colours are the same on every
    // desktop.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(QApplication::style()->standardPalette());
}

CPlatform::~CPlatform() = default;

int CPlatform::Run() { return QApplication::exec(); }

void CPlatform::Quit(int exitCode) { QApplication::exit(exitCode); }
