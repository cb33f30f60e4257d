// fendral: the register of card movements. The suite's launcher passes one
// text of items ("@Server=...;@DbName=...;@Usuario=...;@Password=...;").

#include <QApplication>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

#include "AyudaPrograma.h"
#include "DialogosAplicacion.h"
#include "FrmCupones.h"
#include "IconoPrograma.h"
#include "Sesion.h"
#include "TraduccionQt.h"
#include "ZonaHoraria.h"

int main(int argc, char** argv) {
    // Answered before the application object exists: no display is needed.
    if (const auto texto = AyudaPrograma::PedidoFendral(AyudaPrograma::Argumentos(argc, argv))) {
        std::fputs(texto->toUtf8().constData(), stdout);
        return 0;
    }
    ZonaHoraria::FijarLaDelSistema();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fendral"));
    QApplication::setOrganizationName(QStringLiteral("Fendral"));
    QApplication::setWindowIcon(IconoPrograma::Icono());
    QGuiApplication::setDesktopFileName(QStringLiteral("fendral"));
    QTranslator traductor;
    TraduccionQt::Instalar(app, traductor);

    // Our own flags start with "--"; everything else is the launcher's text.
    bool salirAlAbrir = false;
    QStringList items;
    for (const QString& argumento : QApplication::arguments().mid(1)) {
        if (argumento == QLatin1String("--salir-al-abrir"))
            salirAlAbrir = true;
        else
            items << argumento;
    }

    DialogosAplicacion dialogos;
    Sesion sesion(dialogos);
    FrmCupones ventana(sesion);
    if (!ventana.Form_Load(items.join(QLatin1Char(' '))))
        return 1;
    ventana.show();
    if (salirAlAbrir)
        QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
