#include "TablaDbf.h"

#include <QDate>
#include <QFile>
#include <shapefil.h>

#include "Windows1252.h"

TablaDbf::~TablaDbf() { Cerrar(); }

bool TablaDbf::Abrir(const QString& ruta) {
    Cerrar();
    dbf_ = DBFOpen(QFile::encodeName(ruta).constData(), "rb");
    return dbf_ != nullptr;
}

void TablaDbf::Cerrar() {
    if (dbf_)
        DBFClose(dbf_);
    dbf_ = nullptr;
}

int TablaDbf::Registros() const { return dbf_ ? DBFGetRecordCount(dbf_) : 0; }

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
        const QDate fecha = QDate::fromString(QString::fromLatin1(crudo), QStringLiteral("yyyyMMdd"));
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
