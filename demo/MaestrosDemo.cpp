/*
 * Fills the master and reference tables of the demo database from CatalogoDemo and fixed literals:
 * accounts, business units with their deposit and cash desks, users, configuration keys, fiscal
 * years, voucher types and series, a few ledger entries, query data and journal accounts. Escribir
 * calls one member per group in a fixed order. Each member writes through base_, either with a
 * Sentencia run once per row or with a literal script of several statements. Nothing is read back,
 * so every row depends only on the catalogue and the constants written here.
 */
#include "MaestrosDemo.h"

#include <QString>

#include "BaseSqlite.h"
#include "CatalogoDemo.h"
#include "Sentencia.h"

namespace {

// Turns a catalogue's const char* into a QString where the text is concatenated or passed as a
// value.
QString Texto(const char* c) {
    return QString::fromUtf8(c);
}

} // namespace

// Each member only inserts, so a second call would try to insert every row again.
void MaestrosDemo::Escribir() {
    Cuentas();
    Unidades();
    Usuarios();
    Parametros();
    Ejercicios();
    Comprobantes();
    Asientos();
    Consultas();
    Sinonimos();
}

void MaestrosDemo::Cuentas() {
    Sentencia cuenta(
        base_, QStringLiteral("INSERT INTO MA_CUENTAS (Codigo,CodigoOpcional,Descripcion,Titulo,"
                              "MedioDePago,CodTarjeta_ConcAuto,TipoVista) VALUES (?,?,?,?,?,?,?)"));
    // Values follow the column order of the statement. The group rows, whose codes end in 000,
    // carry Titulo 1, and all the others 0.
    cuenta.Ejecutar({"100000", "ACTIVO", "ACTIVO", 1, "", "", 0});
    cuenta.Ejecutar({"111000", "DISPONIB", "CAJA Y BANCOS", 1, "", "", 0});
    cuenta.Ejecutar({"111001", "CAJA", "CAJA EN PESOS", 0, "EF", "", 0});
    cuenta.Ejecutar({"111002", "BNA", "BANCO NACION CTA. CTE.", 0, "CH", "", 0});
    cuenta.Ejecutar({"111003", "GALICIA", "BANCO GALICIA CTA. CTE.", 0, "CH", "", 0});
    cuenta.Ejecutar({"113000", "TARJETAS", "CREDITOS POR TARJETAS", 1, "", "", 0});
    // One account per catalogue card with payment means TJ and the card code the stores' files use
    // (VI, MC, NA, AR, AX, CB), so a store sale coded CM matches no account.
    for (const auto& t : CatalogoDemo::Tarjetas)
        cuenta.Ejecutar({t.Cuenta, t.CodigoOpcional, t.Descripcion, 0, "TJ", t.CodigoTarjeta, 0});
    cuenta.Ejecutar({"411001", "VENTAS", "VENTAS DE MERCADERIAS", 0, "", "", 0});
    cuenta.Ejecutar({"521001", "COMTJ", "COMISIONES TARJETAS DE CREDITO", 0, "", "", 0});
    cuenta.Ejecutar({"521002", "GASBANC", "GASTOS BANCARIOS", 0, "", "", 0});
}

void MaestrosDemo::Unidades() {
    Sentencia unidad(
        base_, QStringLiteral("INSERT INTO V_TA_UNIDADNEGOCIO (Codigo,Descripcion) VALUES (?,?)"));
    // The head office unit comes first, then the four stores.
    unidad.Ejecutar({CatalogoDemo::UnidadCentral, "CASA CENTRAL - ADMINISTRACION"});
    for (const auto& l : CatalogoDemo::Locales)
        unidad.Ejecutar({l.Codigo, Texto(l.Descripcion)});

    Sentencia deposito(base_,
                       QStringLiteral("INSERT INTO V_TA_DEPOSITO "
                                      "(IdDeposito,Descripcion,UnidadNegocio) VALUES (?,?,?)"));
    deposito.Ejecutar({"D01", "DEPOSITO CENTRAL", CatalogoDemo::UnidadCentral});
    Sentencia caja(
        base_,
        QStringLiteral("INSERT INTO V_TA_CAJAS (Codigo,Descripcion,UNEGOCIO) VALUES (?,?,?)"));
    // One cash desk per store: C plus the last two characters of the store code, described as CAJA
    // plus the code, so A003 gives C03 and CAJA A003. The head office gets the deposit but no
    // desk.
    for (const auto& l : CatalogoDemo::Locales)
        caja.Ejecutar({QStringLiteral("C") + Texto(l.Codigo).right(2),
                       QStringLiteral("CAJA ") + Texto(l.Codigo), l.Codigo});
}

void MaestrosDemo::Usuarios() {
    Sentencia usuario(base_, QStringLiteral("INSERT INTO TA_USUARIOS "
                                            "(Nombre,Unegocio,Administrador) VALUES (?,?,?)"));
    // Every catalogue user with its unit and administrator flag, which is 1 only for SUPERVISOR.
    for (const auto& u : CatalogoDemo::Usuarios)
        usuario.Ejecutar({u.Nombre, u.Unegocio, u.Administrador});

    Sentencia acceso(base_, QStringLiteral("INSERT INTO CONTROL_ACCESO "
                                           "(USUARIO,ESTACION,INGRESO,EGRESO) VALUES (?,?,?,?)"));
    // Two past sessions, each with a station text of the form machine|user and its entry and exit
    // times.
    acceso.Ejecutar(
        {"SUPERVISOR", "ADMIN01|SUPERVISOR", "2026-12-11 08:02:00", "2026-12-11 18:40:00"});
    acceso.Ejecutar({"OPERADOR", "CAJA01|OPERADOR", "2026-12-12 08:15:00", "2026-12-12 17:05:00"});
}

void MaestrosDemo::Parametros() {
    Sentencia parametro(base_, QStringLiteral("INSERT INTO ta_configuracion "
                                              "(CLAVE,VALOR,ValorAux,Grupo,PoliticaNegocio) "
                                              "VALUES (?,?,?,?,0)"));
    // Every key written through grabar gets a null ValorAux rather than empty text, and
    // PoliticaNegocio is fixed at 0 in the statement.
    const auto grabar = [&parametro](const char* clave, const QString& valor, const char* grupo) {
        parametro.Ejecutar({clave, valor, QVariant(), grupo});
    };
    grabar("CANTIDADDECIMALES", "2", "EMPRESA");
    grabar("CFONDO", "12648447", "EMPRESA"); // light yellow behind the focused field
    grabar("CLETRA", "0", "EMPRESA");
    grabar("NOMBRE", "CASA FENDRAL S.A.", "EMPRESA");
    grabar("CALLE", "Av. Rivadavia", "EMPRESA");
    grabar("NUMERO", "4850", "EMPRESA");
    grabar("PISO", "1° B", "EMPRESA");
    grabar("LOCALIDAD", "Ciudad Autónoma de Buenos Aires", "EMPRESA");
    // These dates are day/month/year text, unlike the ISO timestamps stored in the tables.
    grabar("FECHAOPERDESDE", "01/01/2026", "EMPRESA");
    grabar("FECHAOPERHASTA", "31/12/2027", "EMPRESA");
    // Taken from the catalogue so that they match the CPTJ voucher type and the sales account this
    // class writes.
    grabar("CUPONESTCDEFAULT", CatalogoDemo::TipoComprobanteCupones, "TARJETAS");
    grabar("CUPONESCUENTADEFAULT", CatalogoDemo::CuentaVentas, "TARJETAS");
    grabar("VALIDACODIGODETJCREDITO", "NO", "TARJETAS");
    grabar("TOLERANCIAREDONDEOCONC", "0.05", "DATOS");
    // VISA compares card and amount only; the other accounts use every field.
    grabar("113001CONC_CUPON_CFG", "100100", "DATOS");
    grabar("USACONSULTALIKE", "NO", "CONSULTAS");
    grabar("TOPCONSART", "1000", "CONSULTAS");
    grabar("MOSTRARSTOCKENCONSULTAS", "NO", "CONSULTAS");
    grabar("STK_NIVEL1", "255", "CONSULTAS");
    grabar("STK_NIVEL2", "33023", "CONSULTAS");
    grabar("STK_NIVEL3", "32768", "CONSULTAS");
    grabar("STK_NIVEL4", "0", "CONSULTAS");
    // Eight price-list names, from NOM_PCLASE1 = Lista 1 to NOM_PCLASE8 = Lista 8, with the same
    // null ValorAux.
    for (int i = 1; i <= 8; ++i)
        parametro.Ejecutar({QStringLiteral("NOM_PCLASE%1").arg(i),
                            QStringLiteral("Lista %1").arg(i), QVariant(), "CONSULTAS"});
}

void MaestrosDemo::Ejercicios() {
    Sentencia ejercicio(base_,
                        QStringLiteral("INSERT INTO MV_EJERCICIOS "
                                       "(Periodo,Descripcion,\"FECHA DESDE\",\"FECHA HASTA\") "
                                       "VALUES (?,?,?,?)"));
    // One fiscal year per calendar year from 2025 to 2027: for 2026, period 2026, EJERCICIO 2026,
    // from 2026-01-01 00:00:00 to 2026-12-31 00:00:00. The column names with spaces need the
    // double quotes.
    for (int anio = 2025; anio <= 2027; ++anio)
        ejercicio.Ejecutar({anio, QStringLiteral("EJERCICIO %1").arg(anio),
                            QStringLiteral("%1-01-01 00:00:00").arg(anio),
                            QStringLiteral("%1-12-31 00:00:00").arg(anio)});
}

void MaestrosDemo::Comprobantes() {
    Sentencia tipo(base_,
                   QStringLiteral("INSERT INTO TA_COMPROBANTES (CODIGO,DESCRIPCION) VALUES (?,?)"));
    tipo.Ejecutar({CatalogoDemo::TipoComprobanteCupones, "CUPON DE TARJETA"});
    tipo.Ejecutar({"FC", "FACTURA"});
    tipo.Ejecutar({"NC", "NOTA DE CREDITO"});
    tipo.Ejecutar({"ND", "NOTA DE DEBITO"});
    tipo.Ejecutar({"ASI", "ASIENTO MANUAL"});

    // One series per store for the coupon vouchers, letter X, branch = store.
    Sentencia serie(
        base_, QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO,UNEGOCIO,TALONARIO,DESCRIPCION,Letras,"
                              "Modificanumeracion,X_SUC_DEFAULT,X_ULTIMO_NRO,X_NRO_HASTA,XVence) "
                              "VALUES (?,?,?,?,'X',0,?,?,99999999,'')"));
    // talonario is shared by both loops, so the coupon series get 1 to 4 and the invoice series go
    // on with 5 to 8; no two series written here share a number.
    int talonario = 1;
    for (const auto& l : CatalogoDemo::Locales) {
        // Branch equals talonario, and the last number is 1200 + 37 * talonario: A001 gets 1, 1
        // and 1237, and A004 gets 4, 4 and 1348.
        serie.Ejecutar({CatalogoDemo::TipoComprobanteCupones, l.Codigo, talonario,
                        "CUPON DE TARJETA", talonario, 1200 + 37 * talonario});
        ++talonario;
    }
    // Invoices: letters A and B, branch 5 for every unit.
    Sentencia facturas(
        base_, QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO,UNEGOCIO,TALONARIO,DESCRIPCION,"
                              "Letras,Modificanumeracion,A_SUC_DEFAULT,A_ULTIMO_NRO,A_NRO_HASTA,"
                              "AVence,B_SUC_DEFAULT,B_ULTIMO_NRO,B_NRO_HASTA,BVence) VALUES "
                              "('FC',?,?,'FACTURA','AB',1,5,?,99999999,'',5,?,99999999,'')"));
    for (const auto& l : CatalogoDemo::Locales) {
        // Series 5 to 8 for A001 to A004: the last A number is 150 + talonario (155 to 158), the
        // last B number 4210 + 91 * talonario (4665 for A001, 4938 for A004).
        facturas.Ejecutar({l.Codigo, talonario, 150 + talonario, 4210 + 91 * talonario});
        ++talonario;
    }
}

void MaestrosDemo::Asientos() {
    Sentencia linea(
        base_, QStringLiteral("INSERT INTO MV_ASIENTOS (TC,SUCURSAL,NUMERO,LETRA,MES_OPERATIVO,"
                              "\"NUMERO ASIENTO\",SECUENCIA,FECHA,CUENTA,UNEGOCIO,IMPORTE,DETALLE) "
                              "VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"));
    // Two invoices of November collected in cash, as the suite books them.
    linea.Ejecutar({"FC", "0005", "00000151", "B", 11, 1804, 1, "2026-11-03 00:00:00", "111001",
                    "A001", 48250.0, "FACTURA B 0005-00000151"});
    linea.Ejecutar({"FC", "0005", "00000151", "B", 11, 1804, 2, "2026-11-03 00:00:00", "411001",
                    "A001", -48250.0, "FACTURA B 0005-00000151"});
    linea.Ejecutar({"FC", "0005", "00000152", "B", 11, 1811, 1, "2026-11-04 00:00:00", "111001",
                    "A001", 15999.9, "FACTURA B 0005-00000152"});
    linea.Ejecutar({"FC", "0005", "00000152", "B", 11, 1811, 2, "2026-11-04 00:00:00", "411001",
                    "A001", -15999.9, "FACTURA B 0005-00000152"});
}

void MaestrosDemo::Consultas() {
    // The statements run in sequence in one Ejecutar call, and a failure in any of them throws
    // with SQLite's message. AIR-3000 is suspended with no stock, and C0150 is the only dropped
    // client.
    base_.Ejecutar(QStringLiteral(
        "INSERT INTO V_MA_ARTICULOS (IDARTICULO,DESCRIPCION,SUSPENDIDO,Stock,PUNTOPEDIDO,PRECIO1,"
        "PRECIO2) VALUES "
        "('HEL-0450','HELADERA NO FROST 450 L',0,12,4,1289999.00,1225499.05),"
        "('LAV-0008','LAVARROPAS AUTOMATICO 8 KG',0,7,3,899999.00,854999.05),"
        "('TV-55UHD','TELEVISOR LED 55 PULGADAS 4K',0,3,5,1049999.00,997499.05),"
        "('MIC-0020','MICROONDAS 20 L',0,25,6,189999.00,180499.05),"
        "('AIR-3000','AIRE ACONDICIONADO SPLIT 3000 FRIG',1,0,2,1199999.00,1139999.05);"
        "INSERT INTO VT_CLIENTES (CODIGO,RAZON_SOCIAL,CONTACTO,Dada_De_Baja) VALUES "
        "('C0001','CONSUMIDOR FINAL','',0),"
        "('C0102','LOPEZ HNOS. S.R.L.','ROBERTO LOPEZ',0),"
        "('C0150','ESTUDIO CONTABLE PAZ','ANALIA PAZ',1);"
        "INSERT INTO VT_PROVEEDORES (CODIGO,RAZON_SOCIAL,Dada_De_Baja) VALUES "
        "('P0010','ELECTRODOMESTICOS DEL SUR S.A.',0),"
        "('P0021','DISTRIBUIDORA MITRE S.A.',0);"
        "INSERT INTO MA_CONTACTOS (Nombre_y_Apellido,Domicilio,Localidad,Telefono) VALUES "
        "('ROBERTO LOPEZ','Av. San Martin 1020','Lanús','11 4241-5566'),"
        "('ANALIA PAZ','Mitre 455','Rosario','341 421-9080');"
        "INSERT INTO V_TA_VENDEDORES (IDVENDEDOR,NOMBRE) VALUES "
        "('V01','GOMEZ CARLA'),('V02','RUIZ MARTIN'),('V03','SOSA VALERIA');"
        "INSERT INTO V_TA_TECNICOS (IDTECNICO,NOMBRE) VALUES "
        "('T01','BENITEZ OSCAR'),('T02','MOLINA DIEGO');"
        "INSERT INTO V_MA_MANTENIMIENTOS (CODIGO,DESCRIPCION) VALUES "
        "('M-INST','INSTALACION DE AIRE ACONDICIONADO'),"
        "('M-SERV','SERVICE ANUAL DE HELADERA');"
        "INSERT INTO V_TA_FAMILIAS (Codigo,Descripcion) VALUES "
        "('LB','LINEA BLANCA'),('AUD','AUDIO Y VIDEO'),('CLI','CLIMATIZACION');"));
}

void MaestrosDemo::Sinonimos() {
    // VENTAS lists accounts 411001 and 111001 and TARJETAS the Visa and Mastercard accounts; the
    // cost-centre table adds one account per journal.
    base_.Ejecutar(QStringLiteral(
        "INSERT INTO AC_CUENTASDIARIO (Diario,Cuenta) VALUES "
        "('VENTAS','411001'),('VENTAS','111001'),('TARJETAS','113001'),('TARJETAS','113002');"
        "INSERT INTO AC_CUENTASDIARIO_CCOSTO (Diario,Cuenta,CentroCosto) VALUES "
        "('VENTAS','411001','CC-LOC'),('TARJETAS','521001','CC-ADM');"));
}
