#pragma once
// The demo's card movements over two months (15/10/2026 to 12/12/2026): sale
// coupons of four stores, received daily or typed by hand; issuer credits
// received weekly; one automatic reconciliation pass of 20/11/2026 with a
// header per account, two reconciliations made on the workbench, coupons
// marked by hand, and everything newer still open for the operator.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

#include "Azar.h"
#include "CatalogoDemo.h"
#include "CreditoPendiente.h"

class BaseSqlite;

class MovimientosDemo {
public:
    MovimientosDemo(BaseSqlite& base, quint64 semilla) : base_(base), azar_(semilla) {}
    void Escribir();
    // Credits settled after the last settlement reception.
    const std::vector<CreditoPendiente>& Pendientes() const { return pendientes_; }

    static constexpr int SinEstado = -1; // CONCILIACION NULL
    // The digits followed by the card-number check digit.
    static QString ConDigitoVerificador(const QString& sinDigito);

private:
    struct Movimiento {
        qint64 Id = 0;
        const CatalogoDemo::Tarjeta* Tarjeta = nullptr;
        QDateTime FechaHora;
        QString Socio, Cupon, Autorizo, Unegocio, Lote, Tipo, Observaciones;
        int Cuotas = 1;
        qint64 Centavos = 0;
        bool Tecleado = false;
        int Recepcion = -1; // index into recepciones_, -1 when typed
        QDate Acreditacion;
        QDateTime Alta; // when the row reached the database
        int Conciliacion = SinEstado;
        QDateTime FhConciliacion;
        qint64 ConciliadoCon = 0;
        int Contraparte = -1;   // index of the matching credit, for sales
        bool Reservado = false; // kept for the workbench reconciliations
    };
    struct Recepcion {
        QDateTime Instante;
        QDate Desde; // null for settlements
        QString Responsable, Ubicacion;
        int Registros = 0;
        int Numero = 0;
    };
    struct Cabecera {
        int Id;
        QString Cuenta;
        QDate Fecha;
        QString Usuario, Observaciones;
        QDate Finalizada;
    };
    struct Detalle {
        int IdConc;
        int Secuencia;
        std::vector<int> Izquierda, Derecha; // indexes into movimientos_
    };

    void GenerarVentas();
    void AgregarVenta(const QDate& dia, const CatalogoDemo::Local& local);
    void GenerarAcreditaciones();
    void AgregarAcreditacion(int venta);
    void AgregarCasosEspeciales();
    void AgregarCreditosSueltos();
    void NumerarRecepciones();
    void NumerarMovimientos();
    void PasadaAutomatica();
    void ConciliacionesDeMesa();
    void AparearEnMesa(const QDateTime& cuando, bool soloDiferencias, int maximo);
    void MarcarAMano();
    void Emparejar(int cabecera, std::vector<int> izquierda, std::vector<int> derecha,
                   const QDateTime& cuando);
    void Insertar();
    void InsertarMovimientos();
    void InsertarConciliaciones();
    void InsertarRecepciones();
    void InsertarAviso();

    const CatalogoDemo::Tarjeta& ElegirTarjeta();
    QString NumeroTarjeta(const CatalogoDemo::Tarjeta& tarjeta);
    int RecepcionDeLocales(const QDate& dia);
    int RecepcionDeLiquidacion(const QDate& acreditacion);
    Movimiento Acreditacion(const Movimiento& venta, const QDate& acreditada) const;

    BaseSqlite& base_;
    Azar azar_;
    std::vector<Movimiento> movimientos_;
    std::vector<Recepcion> recepciones_;
    std::vector<Cabecera> cabeceras_;
    std::vector<Detalle> detalles_;
    std::vector<CreditoPendiente> pendientes_;
    std::vector<QString> sociosUsados_;
    int cuponLocal_[CatalogoDemo::Locales.size()] = {};
};
