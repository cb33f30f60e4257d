#pragma once
// "Antigüedad de Pendientes": the movements still to be reconciled of each
// account, by the days gone since their date (FECHAHORA) on the day the
// report is printed, sale coupons and collections apart: how many and how
// much in 0-7, 8-30, 31-60, 61-90 and more than 90 days. A layout of the
// coupon reports (F9, fendral-lote reporte).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "Moneda.h"

class DB_Dll;
struct DocumentoReporte;

class AntiguedadPendientes {
public:
    static constexpr int CantidadTramos = 5;
    // "0-7", "8-30", "31-60", "61-90", "más de 90".
    static const std::array<QString, CantidadTramos>& Tramos();
    // The bucket of an age in days; a date after the report's day counts as
    // 0 days.
    static int TramoDe(qint64 dias);

    struct Acumulado {
        int Cantidad = 0;
        Moneda Importe;
    };
    struct Cuenta {
        QString Codigo;
        std::array<Acumulado, CantidadTramos> Cupones;
        std::array<Acumulado, CantidadTramos> Cobros;
    };

    explicit AntiguedadPendientes(const QDate& hoy) : hoy_(hoy) {}

    // One movement, in account order. A movement without a readable date
    // counts among the oldest, so that the totals hold every one; types
    // other than 'RTA' and 'COBR' are left out.
    void Agregar(const QString& cuenta, const QString& tipo, const QDateTime& fecha,
                 Moneda importe);
    // The movements of V_MV_TARJETAS that meet `condicion` (SQL, already
    // holding the pending state); false with the reason in `error`.
    bool Leer(DB_Dll& db, const QString& condicion, QString& error);
    // The report's columns and rows, amounts written by `importe`.
    void Componer(DocumentoReporte& d, const std::function<QString(const Moneda&)>& importe) const;

    const std::vector<Cuenta>& Cuentas() const { return cuentas_; }

private:
    QDate hoy_;
    std::vector<Cuenta> cuentas_;
};
