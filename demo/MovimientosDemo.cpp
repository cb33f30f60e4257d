/*
 * Builds two months of demo card movements in memory and then writes them to the SQLite base
 * through Sentencia. Escribir runs a fixed order: sales, the split purchase, issuer credits and
 * loose credits are created first. Receptions and movements are then numbered, and reconciliation
 * states are set by the automatic pass, the workbench sessions and the manual marks. Insertion
 * comes last. Until insertion, movements refer to each other (Contraparte), to receptions
 * (Recepcion) and to details (Izquierda, Derecha) by vector index; only then are indexes turned
 * into the Id and Numero values. Credits whose settlement falls after the last day go to
 * pendientes_ instead of movimientos_.
 */
#include "MovimientosDemo.h"

#include <QStringList>
#include <algorithm>
#include <numeric>

#include "BaseSqlite.h"
#include "Sentencia.h"

namespace {

// Inclusive bounds of the sale days walked by GenerarVentas.
const QDate PrimerDia(2026, 10, 15);
const QDate UltimoDia(2026, 12, 12); // the day before the demo's "today"
// The automatic pass only pairs rows whose Alta is not later than this instant, and stamps its
// date, time and header date on what it pairs.
const QDateTime InstantePasada(QDate(2026, 11, 20), QTime(18, 30));
const QDateTime MarcadoAMano(QDate(2026, 11, 28), QTime(10, 15));
// End date given only to the first header of the automatic pass.
const QDate FinalizacionPrimera(2026, 11, 25);
// Folder prefixes for UBICACION_ARCHIVO; each is followed by the same file name.
const QString CarpetaConversor = QStringLiteral("/srv/fendral/impo_kiv/");
const QString CarpetaLiquidaciones = QStringLiteral("/srv/fendral/liquidaciones/");

// Text form stored in the date columns; the QDate overload uses midnight, so 15/10/2026 becomes
// "2026-10-15 00:00:00".
QString FechaSql(const QDateTime& instante) {
    return instante.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString FechaSql(const QDate& dia) {
    return FechaSql(QDateTime(dia, QTime(0, 0)));
}

// An invalid date or instant becomes a null QVariant, so the column gets NULL rather than an empty
// string.
QVariant FechaONulo(const QDate& dia) {
    return dia.isValid() ? QVariant(FechaSql(dia)) : QVariant();
}

QVariant InstanteONulo(const QDateTime& instante) {
    return instante.isValid() ? QVariant(FechaSql(instante)) : QVariant();
}

// Banks credit on working days only.
QDate DiaHabil(QDate dia) {
    // dayOfWeek is 1 (Monday) to 7 (Sunday): a Saturday moves two days to Monday, a Sunday one
    // day.
    while (dia.dayOfWeek() > 5)
        dia = dia.addDays(1);
    return dia;
}

// Luhn digit, walking right to left and doubling first; a doubled product above 9 loses 9. For
// "7992739871" the sum is 67 and the digit is (10 - 7) % 10 = 3; the outer % 10 turns a sum that
// is a multiple of 10 into 0 instead of 10.
QChar DigitoVerificador(const QString& sinDigito) {
    int suma = 0;
    bool doble = true; // the check digit itself will carry weight 1
    for (auto i = sinDigito.size() - 1; i >= 0; --i) {
        int producto = sinDigito[i].digitValue() * (doble ? 2 : 1);
        suma += producto > 9 ? producto - 9 : producto;
        doble = !doble;
    }
    return QChar(u'0' + (10 - suma % 10) % 10);
}

// Joins IDs with '|': {12, 40} gives "12|40", and an empty vector gives an empty string.
QString Unidos(const std::vector<qint64>& ids) {
    QStringList partes;
    for (const qint64 id : ids)
        partes << QString::number(id);
    return partes.join(QLatin1Char('|'));
}

} // namespace

// Order matters. The split purchase is added before GenerarAcreditaciones so that its Reservado
// flag keeps it out of the random credits. Numbering needs every reception and row to exist, and
// the automatic pass sorts by Id. Insertar needs Id and Numero.
void MovimientosDemo::Escribir() {
    GenerarVentas();
    AgregarCasosEspeciales();
    GenerarAcreditaciones();
    AgregarCreditosSueltos();
    NumerarRecepciones();
    NumerarMovimientos();
    PasadaAutomatica();
    ConciliacionesDeMesa();
    MarcarAMano();
    Insertar();
}

// Weighted pick: a draw of 1..100 loses each card's Peso in catalog order until it reaches zero or
// less. With weights 50, 30, 20 a draw of 65 gives 15, then -15, so the second card. The first
// card is the fallback if the weights add up to less than the draw.
const CatalogoDemo::Tarjeta& MovimientosDemo::ElegirTarjeta() {
    int resto = static_cast<int>(azar_.Entre(1, 100));
    for (const auto& tarjeta : CatalogoDemo::Tarjetas) {
        resto -= tarjeta.Peso;
        if (resto <= 0)
            return tarjeta;
    }
    return CatalogoDemo::Tarjetas.front();
}

QString MovimientosDemo::ConDigitoVerificador(const QString& sinDigito) {
    return sinDigito + DigitoVerificador(sinDigito);
}

// sociosUsados_ mixes numbers of every card, so a reused number must match both the prefix and the
// length. A mismatch falls through to a new number, with the draws already spent.
QString MovimientosDemo::NumeroTarjeta(const CatalogoDemo::Tarjeta& tarjeta) {
    const QString prefijo = QString::fromLatin1(tarjeta.Prefijo);
    // Regular customers come back with the same card now and then.
    if (!sociosUsados_.empty() && azar_.Porcentaje(15)) {
        const QString& usado = sociosUsados_[azar_.Entre(0, sociosUsados_.size() - 1)];
        if (usado.startsWith(prefijo) && usado.size() == tarjeta.Digitos)
            return usado;
    }
    // Random digits fill up to Digitos - 1 characters, and the check digit makes exactly Digitos.
    QString numero = prefijo;
    while (numero.size() < tarjeta.Digitos - 1)
        numero += QChar(u'0' + static_cast<int>(azar_.Entre(0, 9)));
    numero += DigitoVerificador(numero);
    sociosUsados_.push_back(numero);
    return numero;
}

void MovimientosDemo::GenerarVentas() {
    // Each store draws 0 to 3 sales per day, one more on Saturdays (dayOfWeek 6).
    for (QDate dia = PrimerDia; dia <= UltimoDia; dia = dia.addDays(1)) {
        const int extraSabado = dia.dayOfWeek() == 6 ? 1 : 0;
        for (const auto& local : CatalogoDemo::Locales) {
            const auto ventas = azar_.Entre(0, 3) + extraSabado;
            for (int i = 0; i < ventas; ++i)
                AgregarVenta(dia, local);
        }
    }
}

void MovimientosDemo::AgregarVenta(const QDate& dia, const CatalogoDemo::Local& local) {
    // The stores' files of the last day have not been received yet: only the
    // coupons typed by hand exist.
    const bool tecleado = dia == UltimoDia ? azar_.Porcentaje(25) : azar_.Porcentaje(10);
    if (dia == UltimoDia && !tecleado)
        return;
    // From here every branch consumes draws, so changing the order of calls changes the whole
    // generated data set for a given seed.
    const auto& tarjeta = ElegirTarjeta();
    // Index of the store in Locales, found by pointer difference; local must be an element of that
    // array.
    const auto numeroLocal = &local - CatalogoDemo::Locales.data();
    Movimiento venta;
    venta.Tarjeta = &tarjeta;
    venta.FechaHora = QDateTime(dia, QTime(static_cast<int>(azar_.Entre(9, 20)),
                                           static_cast<int>(azar_.Entre(0, 59)),
                                           static_cast<int>(azar_.Entre(0, 59))));
    venta.Socio = NumeroTarjeta(tarjeta);
    // The store's counter is incremented first and then offset by 1000 per store: the first coupon
    // of store 0 is 1001, padded to "001001".
    venta.Cupon = QStringLiteral("%1").arg(++cuponLocal_[numeroLocal] + 1000 * (numeroLocal + 1), 6,
                                           10, QLatin1Char('0'));
    venta.Autorizo = QStringLiteral("%1").arg(azar_.Entre(0, 999999), 6, 10, QLatin1Char('0'));
    // Six of the ten slots are a single installment; the card's CuotasMaximas caps the rest.
    const int planes[] = {1, 1, 1, 1, 1, 1, 3, 3, 6, 12};
    venta.Cuotas = std::min(planes[azar_.Entre(0, 9)], tarjeta.CuotasMaximas);
    // 40% of amounts have no cents; the whole part is 3500 to 250000 units, stored in cents.
    const qint64 centavos = azar_.Porcentaje(40) ? 0 : azar_.Entre(1, 99);
    venta.Centavos = azar_.Entre(3500, 250000) * 100 + centavos;
    venta.Unegocio = QString::fromLatin1(local.Codigo);
    venta.Tipo = QStringLiteral("RTA");
    venta.Tecleado = tecleado;
    if (tecleado) {
        venta.Lote = QStringLiteral("%1").arg(azar_.Entre(1, 300), 3, 10, QLatin1Char('0'));
        if (azar_.Porcentaje(50))
            venta.Observaciones = QStringLiteral("Cupón manual: posnet sin línea");
        // Typed coupons have no reception (Recepcion stays -1) and reach the database 30 to 240
        // minutes after the sale.
        venta.Alta = venta.FechaHora.addSecs(60 * azar_.Entre(30, 240));
    } else {
        // The store's file carries the card code where the batch goes.
        venta.Lote = QString::fromLatin1(tarjeta.CodigoTarjeta);
        venta.Recepcion = RecepcionDeLocales(dia);
        // Rows from a store file reach the database at the moment of that file's reception.
        venta.Alta = recepciones_[venta.Recepcion].Instante;
    }
    movimientos_.push_back(venta);
}

// One store reception per sale day, reused when Desde matches. It is received at 08:30 of the next
// day with the day of month as seconds, so the reception for 15/10 is at 08:30:15 on 16/10.
int MovimientosDemo::RecepcionDeLocales(const QDate& dia) {
    for (int i = 0; i < static_cast<int>(recepciones_.size()); ++i) {
        if (recepciones_[i].Desde == dia)
            return i;
    }
    Recepcion recepcion;
    recepcion.Desde = dia;
    recepcion.Instante = QDateTime(dia.addDays(1), QTime(8, 30, static_cast<int>(dia.day())));
    // Receptions covering a Sunday are recorded as received by the supervisor.
    recepcion.Responsable =
        dia.dayOfWeek() == 7 ? QStringLiteral("SUPERVISOR") : QStringLiteral("OPERADOR");
    recepcion.Ubicacion = CarpetaConversor + QStringLiteral("pagedbf.dbf");
    recepciones_.push_back(recepcion);
    return static_cast<int>(recepciones_.size()) - 1;
}

int MovimientosDemo::RecepcionDeLiquidacion(const QDate& acreditacion) {
    // Settlement files are received on the Monday after the week they cover.
    const QDate lunes = acreditacion.addDays(8 - acreditacion.dayOfWeek());
    // -1 tells callers that no settlement reception exists yet; they either keep the credit as
    // pending or drop it.
    if (lunes > UltimoDia)
        return -1;
    const QDateTime instante(lunes, QTime(10, 0));
    // Settlement receptions are shared by their exact instant, so all credits of the same week
    // land in one file; Desde stays null.
    for (int i = 0; i < static_cast<int>(recepciones_.size()); ++i) {
        if (recepciones_[i].Instante == instante)
            return i;
    }
    Recepcion recepcion;
    recepcion.Instante = instante;
    recepcion.Responsable = QStringLiteral("SUPERVISOR");
    recepcion.Ubicacion = CarpetaLiquidaciones + QStringLiteral("pagedbf.dbf");
    recepciones_.push_back(recepcion);
    return static_cast<int>(recepciones_.size()) - 1;
}

// Starts from a copy of the sale, so fields not reset here, such as Reservado, Recepcion and Alta,
// are inherited; callers overwrite Recepcion and Alta.
MovimientosDemo::Movimiento MovimientosDemo::Acreditacion(const Movimiento& venta,
                                                          const QDate& acreditada) const {
    Movimiento credito = venta;
    credito.FechaHora = QDateTime(venta.FechaHora.date(), QTime(0, 0));
    const bool argencard = QByteArray(venta.Tarjeta->CodigoOpcional) == "ARGENCARD";
    credito.Autorizo = argencard ? QString() : venta.Autorizo;
    credito.Cuotas = argencard ? 0 : venta.Cuotas;
    credito.Unegocio.clear();
    // Batch is the credit's day of the year in three digits: 10/11/2026 is day 314, giving "314".
    credito.Lote = QStringLiteral("%1").arg(acreditada.dayOfYear(), 3, 10, QLatin1Char('0'));
    credito.Tipo = QStringLiteral("COBR");
    credito.Observaciones.clear();
    credito.Tecleado = false;
    credito.Acreditacion = acreditada;
    // Only sales point to their counterpart; credits never point back.
    credito.Contraparte = -1;
    return credito;
}

void MovimientosDemo::GenerarAcreditaciones() {
    // Bound taken before the loop, because AgregarAcreditacion appends credits that must not be
    // visited.
    const auto ventas = static_cast<int>(movimientos_.size());
    for (int i = 0; i < ventas; ++i) {
        if (movimientos_[i].Tipo == QLatin1String("RTA") && !movimientos_[i].Reservado)
            AgregarAcreditacion(i);
    }
}

void MovimientosDemo::AgregarAcreditacion(int venta) {
    // Now and then the issuer never pays a coupon (rejected, lost batch).
    if (azar_.Porcentaje(3))
        return;
    const auto& tarjeta = *movimientos_[venta].Tarjeta;
    // Delay is drawn between the card's minimum and maximum days, then pushed off weekends.
    const QDate acreditada = DiaHabil(movimientos_[venta].FechaHora.date().addDays(
        azar_.Entre(tarjeta.DemoraMinima, tarjeta.DemoraMaxima)));
    const int recepcion = RecepcionDeLiquidacion(acreditada);
    Movimiento credito = Acreditacion(movimientos_[venta], acreditada);
    // Settled after the last reception: kept in pendientes_ with the credit's fields and not added
    // as a row. The sale keeps Contraparte -1 and stays open.
    if (recepcion < 0) {
        pendientes_.push_back({QString::fromLatin1(tarjeta.Cuenta), credito.FechaHora.date(),
                               acreditada, credito.Socio, credito.Cupon, credito.Autorizo,
                               credito.Lote, credito.Cuotas, credito.Centavos});
        return;
    }
    // A few issuers round differently: a cent apart from the coupon.
    if (azar_.Porcentaje(2))
        credito.Centavos += azar_.Porcentaje(50) ? 1 : -1;
    credito.Recepcion = recepcion;
    credito.Alta = recepciones_[recepcion].Instante;
    // The index the credit is about to take with the push_back below.
    movimientos_[venta].Contraparte = static_cast<int>(movimientos_.size());
    movimientos_.push_back(credito);
}

void MovimientosDemo::AgregarCasosEspeciales() {
    // One purchase paid with two coupons of the same card that the issuer
    // settled as one line: reconciled on the workbench as 2 against 1.
    const auto& visa = CatalogoDemo::Tarjetas.front();
    const QDate dia(2026, 11, 5);
    Movimiento primera;
    primera.Tarjeta = &visa;
    primera.FechaHora = QDateTime(dia, QTime(14, 10, 5));
    primera.Socio = NumeroTarjeta(visa);
    primera.Cupon = QStringLiteral("002901");
    primera.Autorizo = QStringLiteral("417220");
    primera.Centavos = 6000000;
    primera.Unegocio = QStringLiteral("A002");
    primera.Lote = QString::fromLatin1(visa.CodigoTarjeta);
    primera.Tipo = QStringLiteral("RTA");
    primera.Recepcion = RecepcionDeLocales(dia);
    primera.Alta = recepciones_[primera.Recepcion].Instante;
    // Reservado keeps this pair out of GenerarAcreditaciones, the automatic pass, the manual marks
    // and the workbench pairing. The credit copied from primera inherits it, so
    // ConciliacionesDeMesa finds exactly these three rows in push order.
    primera.Reservado = true;
    Movimiento segunda = primera;
    segunda.FechaHora = primera.FechaHora.addSecs(95);
    segunda.Cupon = QStringLiteral("002902");
    segunda.Autorizo = QStringLiteral("417231");
    segunda.Centavos = 4000000;

    Movimiento credito = Acreditacion(primera, QDate(2026, 11, 10));
    // The single credit carries both coupons: 6000000 + 4000000 = 10000000 cents.
    credito.Centavos = primera.Centavos + segunda.Centavos;
    // 10/11/2026 is a Tuesday, so the settlement Monday is 16/11, within range; the index is used
    // without a -1 check.
    credito.Recepcion = RecepcionDeLiquidacion(credito.Acreditacion);
    credito.Alta = recepciones_[credito.Recepcion].Instante;
    movimientos_.push_back(primera);
    movimientos_.push_back(segunda);
    movimientos_.push_back(credito);
}

void MovimientosDemo::AgregarCreditosSueltos() {
    // Credits without a coupon: brand refunds typed at the head office, and
    // settlement lines of sales that were never recorded.
    for (int i = 0; i < 3; ++i) {
        const auto& tarjeta = ElegirTarjeta();
        Movimiento credito;
        credito.Tarjeta = &tarjeta;
        // Three head-office refunds on 9/11, 19/11 and 29/11 at 11:20, 11:21 and 11:22. They are
        // typed, have no reception and no counterpart, and are never paired.
        credito.FechaHora = QDateTime(QDate(2026, 11, 9 + 10 * i), QTime(11, 20 + i));
        credito.Socio = NumeroTarjeta(tarjeta);
        credito.Cupon = QStringLiteral("BONIF-%1").arg(i + 1);
        credito.Autorizo = QStringLiteral("BONIF");
        credito.Centavos = azar_.Entre(1500, 9000) * 100;
        credito.Unegocio = QString::fromLatin1(CatalogoDemo::UnidadCentral);
        credito.Lote = QStringLiteral("000");
        credito.Tipo = QStringLiteral("COBR");
        credito.Observaciones = QStringLiteral("Reintegro de promoción bancaria");
        credito.Tecleado = true;
        credito.Alta = credito.FechaHora.addSecs(600);
        movimientos_.push_back(credito);
    }
    // Only the credit of each invented sale is stored; the sale itself is discarded, so these
    // credits stay unmatched.
    for (int i = 0; i < 4; ++i) {
        Movimiento venta;
        venta.Tarjeta = &ElegirTarjeta();
        venta.FechaHora = QDateTime(PrimerDia.addDays(azar_.Entre(0, 40)), QTime(0, 0));
        venta.Socio = NumeroTarjeta(*venta.Tarjeta);
        venta.Cupon = QStringLiteral("%1").arg(azar_.Entre(1, 999999), 6, 10, QLatin1Char('0'));
        venta.Autorizo = QStringLiteral("%1").arg(azar_.Entre(0, 999999), 6, 10, QLatin1Char('0'));
        venta.Centavos = azar_.Entre(5000, 90000) * 100;
        const QDate acreditada = DiaHabil(venta.FechaHora.date().addDays(7));
        Movimiento credito = Acreditacion(venta, acreditada);
        credito.Recepcion = RecepcionDeLiquidacion(acreditada);
        // A settlement after the last day drops the credit entirely instead of making it pending.
        if (credito.Recepcion < 0)
            continue;
        credito.Alta = recepciones_[credito.Recepcion].Instante;
        movimientos_.push_back(credito);
    }
}

void MovimientosDemo::NumerarRecepciones() {
    std::vector<int> orden(recepciones_.size());
    std::iota(orden.begin(), orden.end(), 0);
    // Numbers are 1-based in order of reception instant; the stable sort keeps creation order on
    // ties.
    std::stable_sort(orden.begin(), orden.end(), [this](int a, int b) {
        return recepciones_[a].Instante < recepciones_[b].Instante;
    });
    for (int i = 0; i < static_cast<int>(orden.size()); ++i)
        recepciones_[orden[i]].Numero = i + 1;
    // Registros counts the rows that point to each reception; typed rows and pending credits count
    // nowhere.
    for (const auto& m : movimientos_) {
        if (m.Recepcion >= 0)
            ++recepciones_[m.Recepcion].Registros;
    }
}

void MovimientosDemo::NumerarMovimientos() {
    // IDs follow the moment each row reached the database.
    std::vector<int> orden(movimientos_.size());
    std::iota(orden.begin(), orden.end(), 0);
    // Ties on Alta, such as every row of one reception, are broken by FechaHora, then by creation
    // order.
    std::stable_sort(orden.begin(), orden.end(), [this](int a, int b) {
        const auto& x = movimientos_[a];
        const auto& y = movimientos_[b];
        if (x.Alta != y.Alta)
            return x.Alta < y.Alta;
        return x.FechaHora < y.FechaHora;
    });
    for (int i = 0; i < static_cast<int>(orden.size()); ++i)
        movimientos_[orden[i]].Id = i + 1;
}

void MovimientosDemo::Emparejar(int cabecera, std::vector<int> izquierda, std::vector<int> derecha,
                                const QDateTime& cuando) {
    // Secuencia numbers the details within one header from 1.
    const int idConc = cabeceras_[cabecera].Id;
    const auto secuencia = std::count_if(detalles_.begin(), detalles_.end(),
                                         [idConc](const Detalle& d) { return d.IdConc == idConc; });
    detalles_.push_back({idConc, static_cast<int>(secuencia) + 1, izquierda, derecha});
    // 1-based position of the new detail, which InsertarConciliaciones reproduces with its running
    // ID.
    const auto idDetalle = static_cast<qint64>(detalles_.size());
    // izquierda is appended to the by-value copy of derecha so a single loop marks both sides as
    // reconciled (state 1).
    for (const int i : izquierda)
        derecha.push_back(i);
    for (const int i : derecha) {
        movimientos_[i].Conciliacion = 1;
        movimientos_[i].FhConciliacion = cuando;
        movimientos_[i].ConciliadoCon = idDetalle;
    }
}

void MovimientosDemo::PasadaAutomatica() {
    // As the automatic pass of 20/11 did it: accounts in order, coupons by ID,
    // one header per account that found at least one exact counterpart.
    std::vector<int> orden(movimientos_.size());
    std::iota(orden.begin(), orden.end(), 0);
    // Sorting by account groups each account's rows, so the header test below opens one header per
    // account run.
    std::stable_sort(orden.begin(), orden.end(), [this](int a, int b) {
        const int porCuenta =
            qstrcmp(movimientos_[a].Tarjeta->Cuenta, movimientos_[b].Tarjeta->Cuenta);
        return porCuenta != 0 ? porCuenta < 0 : movimientos_[a].Id < movimientos_[b].Id;
    });
    for (const int i : orden) {
        const Movimiento& venta = movimientos_[i];
        // Only sales with a credit and outside the split purchase qualify.
        if (venta.Tipo != QLatin1String("RTA") || venta.Reservado || venta.Contraparte < 0)
            continue;
        const Movimiento& credito = movimientos_[venta.Contraparte];
        // Both rows must have reached the database by the pass, and the amounts must match to the
        // cent.
        if (venta.Alta > InstantePasada || credito.Alta > InstantePasada ||
            credito.Centavos != venta.Centavos)
            continue;
        const QString cuenta = QString::fromLatin1(venta.Tarjeta->Cuenta);
        if (cabeceras_.empty() || cabeceras_.back().Cuenta != cuenta)
            cabeceras_.push_back({static_cast<int>(cabeceras_.size()) + 1, cuenta,
                                  InstantePasada.date(), QString(), QString(), QDate()});
        Emparejar(static_cast<int>(cabeceras_.size()) - 1, {i}, {venta.Contraparte},
                  InstantePasada);
    }
    // Only the first header is finished; the others stay open.
    if (!cabeceras_.empty())
        cabeceras_.front().Finalizada = FinalizacionPrimera;
}

void MovimientosDemo::ConciliacionesDeMesa() {
    // VISA, 26/11: the split purchase and the cent differences, within the
    // rounding tolerance. Free again after the session.
    const QDateTime mesaVisa(QDate(2026, 11, 26), QTime(16, 45));
    cabeceras_.push_back({static_cast<int>(cabeceras_.size()) + 1, QStringLiteral("113001"),
                          mesaVisa.date(), QString(),
                          QStringLiteral("Cupones partidos y diferencias de centavos"), QDate()});
    // Exactly three Reservado rows exist, all from AgregarCasosEspeciales, in the order primera,
    // segunda, credit; fewer would index past the end.
    std::vector<int> partidas;
    for (int i = 0; i < static_cast<int>(movimientos_.size()); ++i) {
        if (movimientos_[i].Reservado)
            partidas.push_back(i);
    }
    Emparejar(static_cast<int>(cabeceras_.size()) - 1, {partidas[0], partidas[1]}, {partidas[2]},
              mesaVisa);
    // After the split purchase, pairs up to 10 VISA coupons whose credit differs from the sale.
    AparearEnMesa(mesaVisa, true, 10);

    // MASTERCARD, 10/12: still held by a store user, pairs made so far.
    const QDateTime mesaMaster(QDate(2026, 12, 10), QTime(11, 5));
    // This header has a user and no end date, and AparearEnMesa pairs only 4 here.
    cabeceras_.push_back({static_cast<int>(cabeceras_.size()) + 1, QStringLiteral("113002"),
                          mesaMaster.date(), QStringLiteral("MGONZALEZ"),
                          QStringLiteral("En revisión con el banco"), QDate()});
    AparearEnMesa(mesaMaster, false, 4);
}

void MovimientosDemo::AparearEnMesa(const QDateTime& cuando, bool soloDiferencias, int maximo) {
    // Open coupons of the last header's account whose credit had arrived.
    const int cabecera = static_cast<int>(cabeceras_.size()) - 1;
    const QString& cuenta = cabeceras_[cabecera].Cuenta;
    int apareadas = 0;
    // Scans in vector order, not by Id, and stops once maximo pairs are made.
    for (int i = 0; i < static_cast<int>(movimientos_.size()) && apareadas < maximo; ++i) {
        const Movimiento& venta = movimientos_[i];
        // Conciliacion != SinEstado skips sales already paired by the pass or by the VISA session.
        if (venta.Tipo != QLatin1String("RTA") || venta.Contraparte < 0 ||
            venta.Conciliacion != SinEstado || cuenta != QLatin1String(venta.Tarjeta->Cuenta))
            continue;
        const Movimiento& credito = movimientos_[venta.Contraparte];
        // A credit received after the session could not have been on the workbench.
        if (credito.Alta > cuando || (soloDiferencias && credito.Centavos == venta.Centavos))
            continue;
        Emparejar(cabecera, {i}, {venta.Contraparte}, cuando);
        ++apareadas;
    }
}

void MovimientosDemo::MarcarAMano() {
    // Coupons of October and early November that the issuer never paid.
    for (auto& venta : movimientos_) {
        // Sales without a credit, either dropped by the 3% draw or before 10/11. The split coupons
        // also have no Contraparte and are excluded only by Reservado.
        if (venta.Tipo != QLatin1String("RTA") || venta.Contraparte >= 0 || venta.Reservado ||
            venta.FechaHora.date() >= QDate(2026, 11, 10))
            continue;
        // State 2 marks coupons reconciled by hand; they have no detail, so ConciliadoCon stays 0.
        venta.Conciliacion = 2;
        venta.FhConciliacion = MarcadoAMano;
    }
}

void MovimientosDemo::Insertar() {
    InsertarMovimientos();
    InsertarConciliaciones();
    InsertarRecepciones();
    InsertarAviso();
}

void MovimientosDemo::InsertarMovimientos() {
    // Rows are inserted in Id order; pointers are used so no movement is copied.
    std::vector<const Movimiento*> porId;
    for (const auto& m : movimientos_)
        porId.push_back(&m);
    std::sort(porId.begin(), porId.end(),
              [](const Movimiento* a, const Movimiento* b) { return a->Id < b->Id; });
    Sentencia fila(
        base_, QStringLiteral("INSERT INTO V_MV_TARJETAS (ID,CUENTA,FECHAHORA,NROSOCIO,NROCUPON,"
                              "AUTORIZO,CUOTAS,IMPORTE,UNEGOCIO,NROLOTE,TIPO,OBSERVACIONES,AST_TC,"
                              "AST_IDCOMPROBANTE,Recepcion,fhAcreditacion,CONCILIACION,"
                              "FhConciliacion,CONCILIADOCON) "
                              "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (const Movimiento* m : porId) {
        // Typed rows get empty strings in AST_TC and AST_IDCOMPROBANTE, and the others get NULL.
        const QVariant vacioSiTecleado = m->Tecleado ? QVariant(QString()) : QVariant();
        // Cents go out as a decimal amount (12345 becomes 123.45). Recepcion goes out as the
        // reception's Numero, not its index. State SinEstado and a zero ConciliadoCon become NULL.
        fila.Ejecutar({m->Id, m->Tarjeta->Cuenta, FechaSql(m->FechaHora), m->Socio, m->Cupon,
                       m->Autorizo, m->Cuotas, static_cast<double>(m->Centavos) / 100.0,
                       m->Unegocio, m->Lote, m->Tipo, m->Observaciones, vacioSiTecleado,
                       vacioSiTecleado,
                       m->Recepcion >= 0 ? QVariant(recepciones_[m->Recepcion].Numero) : QVariant(),
                       FechaONulo(m->Acreditacion),
                       m->Conciliacion == SinEstado ? QVariant() : QVariant(m->Conciliacion),
                       InstanteONulo(m->FhConciliacion),
                       m->ConciliadoCon > 0 ? QVariant(m->ConciliadoCon) : QVariant()});
    }
}

void MovimientosDemo::InsertarConciliaciones() {
    Sentencia cabecera(base_,
                       QStringLiteral("INSERT INTO V_MV_TARJETAS_CONC (ID,CUENTA,FECHA,USUARIO,"
                                      "OBSERVACIONES,FHFINALIZADA) VALUES (?,?,?,?,?,?)"));
    for (const auto& c : cabeceras_) {
        // Only the workbench headers have observations. They write user and observations, where
        // the VISA session's empty user is an empty string rather than NULL; automatic headers get
        // NULL in both.
        const bool deMesa = !c.Observaciones.isEmpty();
        cabecera.Ejecutar(
            {c.Id, c.Cuenta, FechaSql(c.Fecha), deMesa ? QVariant(c.Usuario) : QVariant(),
             deMesa ? QVariant(c.Observaciones) : QVariant(), FechaONulo(c.Finalizada)});
    }
    Sentencia detalle(base_, QStringLiteral("INSERT INTO V_MV_TARJETASCON_DET "
                                            "(ID,IDCONC,SECUENCIA,IZQUIERDA,DERECHA) "
                                            "VALUES (?,?,?,?,?)"));
    // Running 1-based ID matching the position used as ConciliadoCon in Emparejar.
    qint64 id = 0;
    for (const auto& d : detalles_) {
        std::vector<qint64> izquierda, derecha;
        // Detail sides hold vector indexes; the table receives the movement IDs.
        for (const int i : d.Izquierda)
            izquierda.push_back(movimientos_[i].Id);
        for (const int i : d.Derecha)
            derecha.push_back(movimientos_[i].Id);
        detalle.Ejecutar({++id, d.IdConc, d.Secuencia, Unidos(izquierda), Unidos(derecha)});
    }
}

void MovimientosDemo::InsertarRecepciones() {
    std::vector<const Recepcion*> porNumero;
    for (const auto& r : recepciones_)
        porNumero.push_back(&r);
    // Rows go out in Numero order, which the TRANSMISION column receives.
    std::sort(porNumero.begin(), porNumero.end(),
              [](const Recepcion* a, const Recepcion* b) { return a->Numero < b->Numero; });
    Sentencia fila(base_,
                   QStringLiteral("INSERT INTO MV_TRANSMISIONES (TIPO,TRANSMISION,FECHA,HORA,"
                                  "FECHA_DESDE,REGISTROS_RECIBIDOS,UBICACION_ARCHIVO,"
                                  "RESPONSABLE_RECEPCION,ANULADO) VALUES ('C',?,?,?,?,?,?,?,'0')"));
    for (const Recepcion* r : porNumero) {
        // The settlement reception writes an empty first date.
        const QVariant desde =
            r->Desde.isValid() ? QVariant(FechaSql(r->Desde)) : QVariant(QString());
        // Date and time of reception are written separately, as "16/10/2026" and "08:30:15".
        fila.Ejecutar({r->Numero, r->Instante.toString(QStringLiteral("dd/MM/yyyy")),
                       r->Instante.toString(QStringLiteral("HH:mm:ss")), desde, r->Registros,
                       r->Ubicacion, r->Responsable});
    }
}

void MovimientosDemo::InsertarAviso() {
    // A store file of 17/11 carried the code of a card the company does not
    // accept: the reception notified every administrator.
    Sentencia aviso(base_, QStringLiteral("INSERT INTO MV_AGENDAMEMO "
                                          "(NombreAgenda,De,Para,Fecha,Asunto,Mensaje) "
                                          "VALUES ('OPERADOR','SISTEMA',?,?,?,?)"));
    for (const auto& u : CatalogoDemo::Usuarios) {
        // Only users whose Administrador flag is exactly 1 receive the notice.
        if (u.Administrador != 1)
            continue;
        aviso.Ejecutar({u.Nombre, "2026-11-18 08:31:00",
                        QStringLiteral("Error en recepción de cupones"),
                        QStringLiteral("El código CM no tiene asociada una cuenta contable.")});
    }
}
