#include "TablaDbf.h"

#include <QDate>
#include <QFile>
#include <shapefil.h>

#include "Windows1252.h"

namespace {

SAFile (*AbrirOriginal)(const char*, const char*) = nullptr;

// shapelib always adds ".dbf" to the name it is given, while the store files
// in the work folders carry no extension: when the name with ".dbf" does not
// exist, the bare name is tried.
SAFile AbrirConOSinExtension(const char* nombre, const char* acceso) {
    if (SAFile archivo = AbrirOriginal(nombre, acceso))
        return archivo;
    QByteArray sinExtension(nombre);
    if (!sinExtension.endsWith(".dbf") && !sinExtension.endsWith(".DBF"))
        return nullptr;
    sinExtension.chop(4);
    return AbrirOriginal(sinExtension.constData(), acceso);
}

SAHooks Ganchos() {
    SAHooks ganchos;
    SASetupDefaultHooks(&ganchos);
    AbrirOriginal = ganchos.FOpen;
    ganchos.FOpen = AbrirConOSinExtension;
    return ganchos;
}

} // namespace

TablaDbf::~TablaDbf() {
    Cerrar();
}

bool TablaDbf::Abrir(const QString& ruta) {
    Cerrar();
    static SAHooks ganchos = Ganchos();
    dbf_ = DBFOpenLL(QFile::encodeName(ruta).constData(), "rb", &ganchos);
    return dbf_ != nullptr;
}

void TablaDbf::Cerrar() {
    if (dbf_)
        DBFClose(dbf_);
    dbf_ = nullptr;
}

int TablaDbf::Registros() const {
    return dbf_ ? DBFGetRecordCount(dbf_) : 0;
}

bool TablaDbf::Borrado(int registro) const {
    return dbf_ && DBFIsRecordDeleted(dbf_, registro) != 0;
}

int TablaDbf::Campo(const QString& nombre) const {
    return dbf_ ? DBFGetFieldIndex(dbf_, nombre.toLatin1().constData()) : -1;
}

QVariant TablaDbf::Valor(int registro, int campo) const {
    if (!dbf_ || campo < 0 || DBFIsAttributeNULL(dbf_, registro, campo))
        return {};
    const char tipo = DBFGetNativeFieldType(dbf_, campo);
    const QByteArray crudo(DBFReadStringAttribute(dbf_, registro, campo));
    switch (tipo) {
    case 'D': {
        const QDate fecha =
            QDate::fromString(QString::fromLatin1(crudo), QStringLiteral("yyyyMMdd"));
        return fecha.isValid() ? QVariant(fecha) : QVariant();
    }
    case 'N':
    case 'F': {
        bool ok = false;
        const double numero = crudo.trimmed().toDouble(&ok);
        return ok ? QVariant(numero) : QVariant();
    }
    case 'L':
        return QVariant(crudo.startsWith('T') || crudo.startsWith('t') || crudo.startsWith('Y') ||
                        crudo.startsWith('y'));
    default:
        return Windows1252::Decodificar(crudo).trimmed();
    }
}

QVariant TablaDbf::Valor(int registro, const QString& nombre) const {
    return Valor(registro, Campo(nombre));
}
