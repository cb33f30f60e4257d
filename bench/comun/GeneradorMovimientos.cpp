#include "GeneradorMovimientos.h"

#include <QDateTime>
#include <QFile>

#include "ArchivosLiquidacion.h"
#include "Azar.h"
#include "BaseSqlite.h"
#include "CatalogoDemo.h"
#include "ConstructorDemo.h"
#include "MaestrosDemo.h"
#include "Sentencia.h"

namespace {

const QDate PrimerDia(2026, 1, 1);

QString FechaSql(const QDateTime& instante) {
    return instante.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

const CatalogoDemo::Tarjeta& Tarjeta(Azar& azar) {
    return CatalogoDemo::Tarjetas[static_cast<size_t>(
        azar.Entre(0, static_cast<std::int64_t>(CatalogoDemo::Tarjetas.size()) - 1))];
}

QString Numero(Azar& azar, int digitos) {
    QString numero;
    for (int i = 0; i < digitos; ++i)
        numero += QChar(u'0' + static_cast<char16_t>(azar.Entre(0, 9)));
    return numero;
}

} // namespace

std::vector<CreditoPendiente> GeneradorMovimientos::Creditos(int cantidad) const {
    Azar azar(semilla_);
    std::vector<CreditoPendiente> creditos;
    creditos.reserve(static_cast<size_t>(cantidad));
    for (int i = 0; i < cantidad; ++i) {
        const auto& t = Tarjeta(azar);
        CreditoPendiente c;
        c.Cuenta = QString::fromLatin1(t.Cuenta);
        c.Venta = PrimerDia.addDays(azar.Entre(0, 300));
        c.Acreditacion = c.Venta.addDays(azar.Entre(2, 30));
        c.Socio =
            QString::fromLatin1(t.Prefijo) + Numero(azar, t.Digitos - int(qstrlen(t.Prefijo)));
        c.Cupon = Numero(azar, 8);
        c.Autorizo = Numero(azar, 6);
        c.Lote = Numero(azar, 4);
        c.Cuotas = static_cast<int>(azar.Entre(1, t.CuotasMaximas));
        c.Centavos = azar.Entre(100, 5000000);
        creditos.push_back(c);
    }
    return creditos;
}

void GeneradorMovimientos::Base(const QString& ruta, int ventas, int porcentajeCobrado) const {
    QFile::remove(ruta);
    BaseSqlite base(ruta);
    base.Ejecutar(QStringLiteral("BEGIN"));
    base.Ejecutar(ConstructorDemo::Esquema());
    MaestrosDemo(base).Escribir();
    Sentencia fila(base, QStringLiteral("INSERT INTO V_MV_TARJETAS (CUENTA,FECHAHORA,NROSOCIO,"
                                        "NROCUPON,AUTORIZO,CUOTAS,IMPORTE,UNEGOCIO,NROLOTE,TIPO,"
                                        "fhAcreditacion) VALUES (?,?,?,?,?,?,?,?,?,?,?)"));
    Azar azar(semilla_ ^ 0x9E3779B97F4A7C15ULL);
    const std::vector<CreditoPendiente> creditos = Creditos(ventas);
    for (const CreditoPendiente& c : creditos) {
        const auto& local = CatalogoDemo::Locales[static_cast<size_t>(
            azar.Entre(0, static_cast<std::int64_t>(CatalogoDemo::Locales.size()) - 1))];
        const QDateTime venta(c.Venta, QTime(static_cast<int>(azar.Entre(9, 20)),
                                             static_cast<int>(azar.Entre(0, 59)), 0));
        const double importe = static_cast<double>(c.Centavos) / 100.0;
        fila.Ejecutar({c.Cuenta, FechaSql(venta), c.Socio, c.Cupon, c.Autorizo, c.Cuotas, importe,
                       QString::fromLatin1(local.Codigo), c.Lote, QStringLiteral("RTA"),
                       QVariant()});
        if (!azar.Porcentaje(porcentajeCobrado))
            continue;
        fila.Ejecutar({c.Cuenta, FechaSql(QDateTime(c.Acreditacion, QTime(0, 0))), c.Socio, c.Cupon,
                       c.Autorizo, c.Cuotas, importe,
                       QString::fromLatin1(CatalogoDemo::UnidadCentral), c.Lote,
                       QStringLiteral("COBR"), FechaSql(QDateTime(c.Acreditacion, QTime(0, 0)))});
    }
    base.Ejecutar(QStringLiteral("COMMIT"));
}

QString GeneradorMovimientos::ArchivosLiquidacion(const QString& carpeta,
                                                  const std::vector<CreditoPendiente>& creditos) {
    return ::ArchivosLiquidacion::Escribir(carpeta, creditos);
}
