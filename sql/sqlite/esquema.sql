-- Schema of the embedded database: the part of the accounting suite's
-- database that Fendral de Tarjetas reads and writes, run once on a new file.
--
-- Conventions the SQLite engine relies on:
--   * DATETIME columns hold 'YYYY-MM-DD HH:MM:SS'; DECIMAL(19,4) columns are
--     amounts (currency); BIT columns are flags (0/1).
--   * Text compares without regard to case, as on the suite's server.
--   * A CHECK named largo_<COLUMNA> is the column's size on the server; the
--     engine reports its failure as "string too long" (8152).
--   * Where the server assigns an identity, the key is AUTOINCREMENT so that a
--     deleted key is never handed out again.
--   * Objects the suite exposes as views but this program writes into are
--     tables here under the same name; the SS_ synonyms are plain views.

------------------------------------------------------------------------------
-- Card movements and their reconciliation (owned by this program)
------------------------------------------------------------------------------

-- One row per card movement: a sale coupon ('RTA') or an issuer collection ('COBR').
CREATE TABLE V_MV_TARJETAS (
    ID                INTEGER PRIMARY KEY AUTOINCREMENT,
    CUENTA            NVARCHAR(20) COLLATE NOCASE,
    FECHAHORA         DATETIME,
    NROSOCIO          NVARCHAR(20) COLLATE NOCASE,
    NROCUPON          NVARCHAR(20) COLLATE NOCASE,
    AUTORIZO          NVARCHAR(20) COLLATE NOCASE,
    CUOTAS            INTEGER,
    IMPORTE           DECIMAL(19,4),
    UNEGOCIO          NVARCHAR(4) COLLATE NOCASE,
    NROLOTE           NVARCHAR(20) COLLATE NOCASE,
    TIPO              NVARCHAR(4) COLLATE NOCASE,
    OBSERVACIONES     NVARCHAR(255) COLLATE NOCASE,
    AST_TC            NVARCHAR(4) COLLATE NOCASE,
    AST_IDCOMPROBANTE NVARCHAR(13) COLLATE NOCASE,
    Recepcion         INTEGER,
    fhAcreditacion    DATETIME,
    CONCILIACION      INTEGER,
    FhConciliacion    DATETIME,
    CONCILIADOCON     INTEGER,
    CONSTRAINT largo_CUENTA CHECK (length(CUENTA) <= 20),
    CONSTRAINT largo_NROSOCIO CHECK (length(NROSOCIO) <= 20),
    CONSTRAINT largo_NROCUPON CHECK (length(NROCUPON) <= 20),
    CONSTRAINT largo_AUTORIZO CHECK (length(AUTORIZO) <= 20),
    CONSTRAINT largo_UNEGOCIO CHECK (length(UNEGOCIO) <= 4),
    CONSTRAINT largo_NROLOTE CHECK (length(NROLOTE) <= 20),
    CONSTRAINT largo_TIPO CHECK (length(TIPO) <= 4),
    CONSTRAINT largo_OBSERVACIONES CHECK (length(OBSERVACIONES) <= 255),
    CONSTRAINT largo_AST_TC CHECK (length(AST_TC) <= 4),
    CONSTRAINT largo_AST_IDCOMPROBANTE CHECK (length(AST_IDCOMPROBANTE) <= 13)
);
-- Movements of one type, walked by account (automatic pass) and one account's
-- in date order (workbench lists). The reconciliation state is left out: the
-- pass changes it on every row it pairs, and each change would move the row
-- inside the index.
-- Type and account are kept without their trailing blanks, as the engine
-- compares them ("TIPO = 'RTA'" is sought as the one key rtrim(TIPO) = 'RTA',
-- which also finds 'RTA '): one value of each key keeps the rows after it in
-- order (one account's movements of a type by date).
-- Databases made before these indexes get them when opened (agregados.sql).
CREATE INDEX IX_V_MV_TARJETAS_TIPO_CUENTA_RTRIM ON V_MV_TARJETAS
    (rtrim(TIPO) COLLATE NOCASE, rtrim(CUENTA) COLLATE NOCASE, FECHAHORA);
CREATE INDEX IX_V_MV_TARJETAS_FECHAHORA ON V_MV_TARJETAS (FECHAHORA);
-- Movements of one type in date order: a page far into such a list skips the
-- earlier rows inside the index instead of reading each of them from the table.
-- Every entry ends in the row's key (ID), which the server's index of the same
-- name has to name, together with TIPO.
CREATE INDEX IX_V_MV_TARJETAS_TIPO_FECHAHORA_RTRIM ON V_MV_TARJETAS
    (rtrim(TIPO) COLLATE NOCASE, FECHAHORA);
CREATE INDEX IX_V_MV_TARJETAS_RECEPCION ON V_MV_TARJETAS (Recepcion);
CREATE INDEX IX_V_MV_TARJETAS_CONCILIADOCON ON V_MV_TARJETAS (CONCILIADOCON);

-- Reconciliation header: its ID is the reconciliation number, given by the program.
CREATE TABLE V_MV_TARJETAS_CONC (
    ID            INTEGER PRIMARY KEY,
    CUENTA        NVARCHAR(20) COLLATE NOCASE,
    FECHA         DATETIME,
    USUARIO       NVARCHAR(30) COLLATE NOCASE,
    OBSERVACIONES NVARCHAR(255) COLLATE NOCASE,
    FHFINALIZADA  DATETIME,
    CONSTRAINT largo_CUENTA CHECK (length(CUENTA) <= 20),
    CONSTRAINT largo_USUARIO CHECK (length(USUARIO) <= 30),
    CONSTRAINT largo_OBSERVACIONES CHECK (length(OBSERVACIONES) <= 255)
);

-- One pairing inside a reconciliation: movement IDs of each side joined by "|".
CREATE TABLE V_MV_TARJETASCON_DET (
    ID        INTEGER PRIMARY KEY AUTOINCREMENT,
    IDCONC    INTEGER,
    SECUENCIA INTEGER,
    IZQUIERDA TEXT COLLATE NOCASE,
    DERECHA   TEXT COLLATE NOCASE
);
CREATE INDEX IX_V_MV_TARJETASCON_DET_IDCONC ON V_MV_TARJETASCON_DET (IDCONC, SECUENCIA);

-- Reception log: one row per run of a store or settlement reception.
CREATE TABLE MV_TRANSMISIONES (
    TIPO                  NVARCHAR(1) COLLATE NOCASE,
    TRANSMISION           INTEGER,
    FECHA                 NVARCHAR(20) COLLATE NOCASE,
    HORA                  NVARCHAR(20) COLLATE NOCASE,
    FECHA_DESDE           DATETIME,
    REGISTROS_RECIBIDOS   INTEGER,
    UBICACION_ARCHIVO     NVARCHAR(255) COLLATE NOCASE,
    RESPONSABLE_RECEPCION NVARCHAR(30) COLLATE NOCASE,
    ANULADO               NVARCHAR(1) COLLATE NOCASE,
    CONSTRAINT largo_TIPO CHECK (length(TIPO) <= 1),
    CONSTRAINT largo_FECHA CHECK (length(FECHA) <= 20),
    CONSTRAINT largo_HORA CHECK (length(HORA) <= 20),
    CONSTRAINT largo_UBICACION_ARCHIVO CHECK (length(UBICACION_ARCHIVO) <= 255),
    CONSTRAINT largo_RESPONSABLE_RECEPCION CHECK (length(RESPONSABLE_RECEPCION) <= 30),
    CONSTRAINT largo_ANULADO CHECK (length(ANULADO) <= 1)
);
CREATE INDEX IX_MV_TRANSMISIONES_TIPO_DESDE ON MV_TRANSMISIONES (TIPO, FECHA_DESDE);
CREATE INDEX IX_MV_TRANSMISIONES_TRANSMISION ON MV_TRANSMISIONES (TRANSMISION);

-- Fingerprint of every file a reception read (SHA-256 of its bytes, name and
-- size) with the reception's number: a file received again is asked about.
-- Databases made before this table get it when opened (agregados.sql).
CREATE TABLE MV_HUELLAS_RECEPCION (
    ID        INTEGER PRIMARY KEY AUTOINCREMENT,
    RECEPCION INTEGER,
    FECHA     DATETIME,
    ARCHIVO   NVARCHAR(255) COLLATE NOCASE,
    TAMANO    BIGINT,
    SHA256    NVARCHAR(64) COLLATE NOCASE,
    CONSTRAINT largo_ARCHIVO CHECK (length(ARCHIVO) <= 255),
    CONSTRAINT largo_SHA256 CHECK (length(SHA256) <= 64)
);
CREATE INDEX IX_MV_HUELLAS_RECEPCION_SHA256 ON MV_HUELLAS_RECEPCION (SHA256);

-- Every automatic pass that wrote pairs: who ran it, when, with which
-- parameters, and the detail rows it wrote under each reconciliation number
-- ("number:first-last", blank separated), so that the run can be undone.
-- Databases made before this table get it when opened (agregados.sql).
CREATE TABLE MV_PASES_CONCILIACION (
    ID             INTEGER PRIMARY KEY,
    USUARIO        NVARCHAR(50) COLLATE NOCASE,
    INICIO         DATETIME,
    FIN            DATETIME,
    PARAMETROS     NVARCHAR(255) COLLATE NOCASE,
    PARES          INTEGER,
    CONCILIACIONES TEXT COLLATE NOCASE,
    DESHECHO       DATETIME,
    CONSTRAINT largo_USUARIO CHECK (length(USUARIO) <= 50),
    CONSTRAINT largo_PARAMETROS CHECK (length(PARAMETROS) <= 255)
);

-- Balance of coupons per account, business unit and day, behind the totals report.
CREATE VIEW VT_SALDOSCUPONES AS
SELECT CUENTA,
       UNEGOCIO,
       substr(FECHAHORA, 1, 10) || ' 00:00:00' AS FECHAHORA,
       round(total(CASE WHEN TIPO = 'RTA' THEN IMPORTE ELSE 0 END), 4) AS VENTAS,
       round(total(CASE WHEN TIPO = 'COBR' THEN IMPORTE ELSE 0 END), 4) AS COBRANZAS,
       round(total(CASE WHEN TIPO = 'RTA' THEN IMPORTE
                        WHEN TIPO = 'COBR' THEN -IMPORTE ELSE 0 END), 4) AS SALDO
FROM V_MV_TARJETAS
GROUP BY CUENTA, UNEGOCIO, substr(FECHAHORA, 1, 10);

------------------------------------------------------------------------------
-- Masters of the suite
------------------------------------------------------------------------------

-- Chart of accounts; card accounts have MedioDePago 'TJ'.
CREATE TABLE MA_CUENTAS (
    Codigo              NVARCHAR(20) COLLATE NOCASE PRIMARY KEY,
    CodigoOpcional      NVARCHAR(20) COLLATE NOCASE,
    Descripcion         NVARCHAR(100) COLLATE NOCASE,
    Titulo              BIT DEFAULT 0,
    MedioDePago         NVARCHAR(2) COLLATE NOCASE,
    CodTarjeta_ConcAuto NVARCHAR(10) COLLATE NOCASE,
    TipoVista           INTEGER DEFAULT 0,
    CONSTRAINT largo_Codigo CHECK (length(Codigo) <= 20),
    CONSTRAINT largo_CodigoOpcional CHECK (length(CodigoOpcional) <= 20),
    CONSTRAINT largo_Descripcion CHECK (length(Descripcion) <= 100),
    CONSTRAINT largo_MedioDePago CHECK (length(MedioDePago) <= 2),
    CONSTRAINT largo_CodTarjeta_ConcAuto CHECK (length(CodTarjeta_ConcAuto) <= 10)
);
CREATE INDEX IX_MA_CUENTAS_CODIGOOPCIONAL ON MA_CUENTAS (CodigoOpcional);
CREATE INDEX IX_MA_CUENTAS_CODTARJETA ON MA_CUENTAS (CodTarjeta_ConcAuto);
CREATE INDEX IX_MA_CUENTAS_MEDIODEPAGO ON MA_CUENTAS (MedioDePago);

-- Business units; store units have codes beginning with 'A'.
CREATE TABLE V_TA_UNIDADNEGOCIO (
    Codigo      NVARCHAR(4) COLLATE NOCASE PRIMARY KEY,
    Descripcion NVARCHAR(50) COLLATE NOCASE,
    CONSTRAINT largo_Codigo CHECK (length(Codigo) <= 4),
    CONSTRAINT largo_Descripcion CHECK (length(Descripcion) <= 50)
);

-- Users of the suite; Administrador 1 marks an administrator.
CREATE TABLE TA_USUARIOS (
    Nombre        NVARCHAR(30) COLLATE NOCASE PRIMARY KEY,
    Unegocio      NVARCHAR(4) COLLATE NOCASE,
    Administrador INTEGER DEFAULT 0,
    CONSTRAINT largo_Nombre CHECK (length(Nombre) <= 30),
    CONSTRAINT largo_Unegocio CHECK (length(Unegocio) <= 4)
);

-- Parameter table of the company: one key per setting.
CREATE TABLE ta_configuracion (
    CLAVE           NVARCHAR(50) COLLATE NOCASE PRIMARY KEY,
    VALOR           TEXT COLLATE NOCASE,
    ValorAux        TEXT COLLATE NOCASE,
    Grupo           NVARCHAR(20) COLLATE NOCASE,
    PoliticaNegocio BIT DEFAULT 0,
    CONSTRAINT largo_CLAVE CHECK (length(CLAVE) <= 50),
    CONSTRAINT largo_Grupo CHECK (length(Grupo) <= 20)
);

-- Fiscal years.
CREATE TABLE MV_EJERCICIOS (
    Periodo       INTEGER PRIMARY KEY,
    Descripcion   NVARCHAR(50) COLLATE NOCASE,
    "FECHA DESDE" DATETIME,
    "FECHA HASTA" DATETIME,
    CONSTRAINT largo_Descripcion CHECK (length(Descripcion) <= 50)
);

-- Access log of the suite; this program only writes the exit time.
CREATE TABLE CONTROL_ACCESO (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    USUARIO  NVARCHAR(30) COLLATE NOCASE,
    ESTACION NVARCHAR(50) COLLATE NOCASE,
    INGRESO  DATETIME,
    EGRESO   DATETIME,
    CONSTRAINT largo_USUARIO CHECK (length(USUARIO) <= 30),
    CONSTRAINT largo_ESTACION CHECK (length(ESTACION) <= 50)
);

-- Internal notices between users of the suite.
CREATE TABLE MV_AGENDAMEMO (
    ID           INTEGER PRIMARY KEY AUTOINCREMENT,
    NombreAgenda NVARCHAR(30) COLLATE NOCASE,
    De           NVARCHAR(30) COLLATE NOCASE,
    Para         NVARCHAR(30) COLLATE NOCASE,
    Fecha        DATETIME,
    Asunto       NVARCHAR(50) COLLATE NOCASE,
    Mensaje      NVARCHAR(255) COLLATE NOCASE,
    Leido        BIT DEFAULT 0,
    CONSTRAINT largo_NombreAgenda CHECK (length(NombreAgenda) <= 30),
    CONSTRAINT largo_De CHECK (length(De) <= 30),
    CONSTRAINT largo_Para CHECK (length(Para) <= 30),
    CONSTRAINT largo_Asunto CHECK (length(Asunto) <= 50),
    CONSTRAINT largo_Mensaje CHECK (length(Mensaje) <= 255)
);
CREATE INDEX IX_MV_AGENDAMEMO_PARA ON MV_AGENDAMEMO (Para);

------------------------------------------------------------------------------
-- Vouchers, number series and accounting entries
------------------------------------------------------------------------------

-- Voucher types.
CREATE TABLE TA_COMPROBANTES (
    CODIGO      NVARCHAR(4) COLLATE NOCASE PRIMARY KEY,
    DESCRIPCION NVARCHAR(50) COLLATE NOCASE,
    CONSTRAINT largo_CODIGO CHECK (length(CODIGO) <= 4),
    CONSTRAINT largo_DESCRIPCION CHECK (length(DESCRIPCION) <= 50)
);

-- Voucher types as the look-ups list them.
CREATE VIEW VT_TA_CPTE AS
SELECT CODIGO, DESCRIPCION FROM TA_COMPROBANTES;

-- Number series: one row per voucher type, business unit and series number,
-- with the branch, next number, last number and expiry of every letter served.
CREATE TABLE V_TA_CPTE (
    CODIGO             NVARCHAR(4) COLLATE NOCASE,
    UNEGOCIO           NVARCHAR(4) COLLATE NOCASE,
    TALONARIO          INTEGER,
    DESCRIPCION        NVARCHAR(50) COLLATE NOCASE,
    Letras             NVARCHAR(10) COLLATE NOCASE,
    Modificanumeracion BIT DEFAULT 0,
    A_SUC_DEFAULT INTEGER, A_ULTIMO_NRO INTEGER, A_NRO_HASTA INTEGER, AVence NVARCHAR(10) COLLATE NOCASE,
    B_SUC_DEFAULT INTEGER, B_ULTIMO_NRO INTEGER, B_NRO_HASTA INTEGER, BVence NVARCHAR(10) COLLATE NOCASE,
    C_SUC_DEFAULT INTEGER, C_ULTIMO_NRO INTEGER, C_NRO_HASTA INTEGER, CVence NVARCHAR(10) COLLATE NOCASE,
    E_SUC_DEFAULT INTEGER, E_ULTIMO_NRO INTEGER, E_NRO_HASTA INTEGER, EVence NVARCHAR(10) COLLATE NOCASE,
    M_SUC_DEFAULT INTEGER, M_ULTIMO_NRO INTEGER, M_NRO_HASTA INTEGER, MVence NVARCHAR(10) COLLATE NOCASE,
    R_SUC_DEFAULT INTEGER, R_ULTIMO_NRO INTEGER, R_NRO_HASTA INTEGER, RVence NVARCHAR(10) COLLATE NOCASE,
    X_SUC_DEFAULT INTEGER, X_ULTIMO_NRO INTEGER, X_NRO_HASTA INTEGER, XVence NVARCHAR(10) COLLATE NOCASE,
    CONSTRAINT largo_CODIGO CHECK (length(CODIGO) <= 4),
    CONSTRAINT largo_UNEGOCIO CHECK (length(UNEGOCIO) <= 4),
    CONSTRAINT largo_DESCRIPCION CHECK (length(DESCRIPCION) <= 50),
    CONSTRAINT largo_Letras CHECK (length(Letras) <= 10),
    CONSTRAINT largo_AVence CHECK (length(AVence) <= 10),
    CONSTRAINT largo_BVence CHECK (length(BVence) <= 10),
    CONSTRAINT largo_CVence CHECK (length(CVence) <= 10),
    CONSTRAINT largo_EVence CHECK (length(EVence) <= 10),
    CONSTRAINT largo_MVence CHECK (length(MVence) <= 10),
    CONSTRAINT largo_RVence CHECK (length(RVence) <= 10),
    CONSTRAINT largo_XVence CHECK (length(XVence) <= 10)
);
CREATE INDEX IX_V_TA_CPTE_CODIGO ON V_TA_CPTE (CODIGO, UNEGOCIO, TALONARIO);

-- Numbers reserved while a voucher is being typed.
CREATE TABLE V_MV_CTROL_CPTE (
    TC        NVARCHAR(4) COLLATE NOCASE,
    SUCURSAL  NVARCHAR(4) COLLATE NOCASE,
    NUMERO    NVARCHAR(8) COLLATE NOCASE,
    LETRA     NVARCHAR(1) COLLATE NOCASE,
    FECHAHORA DATETIME,
    USUARIO   NVARCHAR(30) COLLATE NOCASE,
    CONSTRAINT largo_TC CHECK (length(TC) <= 4),
    CONSTRAINT largo_USUARIO CHECK (length(USUARIO) <= 30),
    CONSTRAINT largo_SUCURSAL CHECK (length(SUCURSAL) <= 4),
    CONSTRAINT largo_NUMERO CHECK (length(NUMERO) <= 8),
    CONSTRAINT largo_LETRA CHECK (length(LETRA) <= 1)
);
CREATE INDEX IX_V_MV_CTROL_CPTE_REFERENCIA ON V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA);

-- Accounting entry lines, one per account of an entry.
CREATE TABLE MV_ASIENTOS (
    TC               NVARCHAR(4) COLLATE NOCASE,
    SUCURSAL         NVARCHAR(4) COLLATE NOCASE,
    NUMERO           NVARCHAR(8) COLLATE NOCASE,
    LETRA            NVARCHAR(1) COLLATE NOCASE,
    MES_OPERATIVO    INTEGER,
    "NUMERO ASIENTO" INTEGER,
    SECUENCIA        INTEGER,
    FECHA            DATETIME,
    CUENTA           NVARCHAR(20) COLLATE NOCASE,
    UNEGOCIO         NVARCHAR(4) COLLATE NOCASE,
    IMPORTE          DECIMAL(19,4),
    DETALLE          NVARCHAR(100) COLLATE NOCASE,
    CONSTRAINT largo_TC CHECK (length(TC) <= 4),
    CONSTRAINT largo_SUCURSAL CHECK (length(SUCURSAL) <= 4),
    CONSTRAINT largo_NUMERO CHECK (length(NUMERO) <= 8),
    CONSTRAINT largo_LETRA CHECK (length(LETRA) <= 1),
    CONSTRAINT largo_CUENTA CHECK (length(CUENTA) <= 20),
    CONSTRAINT largo_UNEGOCIO CHECK (length(UNEGOCIO) <= 4),
    CONSTRAINT largo_DETALLE CHECK (length(DETALLE) <= 100)
);
CREATE INDEX IX_MV_ASIENTOS_REFERENCIA ON MV_ASIENTOS (TC, SUCURSAL, LETRA, NUMERO);
CREATE INDEX IX_MV_ASIENTOS_ASIENTO ON MV_ASIENTOS (MES_OPERATIVO, "NUMERO ASIENTO");

-- Documents of other modules whose voucher references the numbering checks.
CREATE TABLE MV_VIAJES (
    TC            NVARCHAR(4) COLLATE NOCASE,
    IDCOMPROBANTE NVARCHAR(13) COLLATE NOCASE,
    FECHA         DATETIME,
    CONSTRAINT largo_TC CHECK (length(TC) <= 4),
    CONSTRAINT largo_IDCOMPROBANTE CHECK (length(IDCOMPROBANTE) <= 13)
);
CREATE INDEX IX_MV_VIAJES_REFERENCIA ON MV_VIAJES (TC, IDCOMPROBANTE);

CREATE TABLE V_MV_STOCK (
    TC            NVARCHAR(4) COLLATE NOCASE,
    IDCOMPROBANTE NVARCHAR(13) COLLATE NOCASE,
    FECHA         DATETIME,
    CONSTRAINT largo_TC CHECK (length(TC) <= 4),
    CONSTRAINT largo_IDCOMPROBANTE CHECK (length(IDCOMPROBANTE) <= 13)
);
CREATE INDEX IX_V_MV_STOCK_REFERENCIA ON V_MV_STOCK (TC, IDCOMPROBANTE);

CREATE TABLE V_MV_CPTE (
    TC            NVARCHAR(4) COLLATE NOCASE,
    IDCOMPROBANTE NVARCHAR(13) COLLATE NOCASE,
    FECHA         DATETIME,
    CONSTRAINT largo_TC CHECK (length(TC) <= 4),
    CONSTRAINT largo_IDCOMPROBANTE CHECK (length(IDCOMPROBANTE) <= 13)
);
CREATE INDEX IX_V_MV_CPTE_REFERENCIA ON V_MV_CPTE (TC, IDCOMPROBANTE);

-- Purchase vouchers.
CREATE TABLE C_MV_CPTE (
    TC            NVARCHAR(4) COLLATE NOCASE,
    IDCOMPROBANTE NVARCHAR(13) COLLATE NOCASE,
    SUCURSAL      NVARCHAR(4) COLLATE NOCASE,
    NUMERO        NVARCHAR(8) COLLATE NOCASE,
    LETRA         NVARCHAR(1) COLLATE NOCASE,
    FECHA         DATETIME,
    CONSTRAINT largo_TC CHECK (length(TC) <= 4),
    CONSTRAINT largo_IDCOMPROBANTE CHECK (length(IDCOMPROBANTE) <= 13),
    CONSTRAINT largo_SUCURSAL CHECK (length(SUCURSAL) <= 4),
    CONSTRAINT largo_NUMERO CHECK (length(NUMERO) <= 8),
    CONSTRAINT largo_LETRA CHECK (length(LETRA) <= 1)
);
CREATE INDEX IX_C_MV_CPTE_REFERENCIA ON C_MV_CPTE (TC, IDCOMPROBANTE);
CREATE INDEX IX_C_MV_CPTE_NUMERO ON C_MV_CPTE (TC, SUCURSAL, LETRA, NUMERO);

------------------------------------------------------------------------------
-- Bank reconciliation of another module (only its delete command reaches them)
------------------------------------------------------------------------------

CREATE TABLE MV_CONCILIACION (
    IDCONCILIACION NVARCHAR(15) COLLATE NOCASE,
    IDcpte         INTEGER,
    FECHA          DATETIME,
    CONSTRAINT largo_IDCONCILIACION CHECK (length(IDCONCILIACION) <= 15)
);
CREATE INDEX IX_MV_CONCILIACION ON MV_CONCILIACION (IDCONCILIACION, IDcpte);

CREATE TABLE MV_CONCILIACION_AUX (
    IDCONCILIACION NVARCHAR(15) COLLATE NOCASE,
    IDcpte         INTEGER,
    CONSTRAINT largo_IDCONCILIACION CHECK (length(IDCONCILIACION) <= 15)
);
CREATE INDEX IX_MV_CONCILIACION_AUX ON MV_CONCILIACION_AUX (IDCONCILIACION, IDcpte);

CREATE TABLE MV_CONCILIACION_Cpte_AUX (
    IDCONCILIACION NVARCHAR(15) COLLATE NOCASE,
    IDcpte         INTEGER,
    CONSTRAINT largo_IDCONCILIACION CHECK (length(IDCONCILIACION) <= 15)
);
CREATE INDEX IX_MV_CONCILIACION_CPTE_AUX ON MV_CONCILIACION_Cpte_AUX (IDCONCILIACION, IDcpte);

------------------------------------------------------------------------------
-- Tables behind the default look-ups
------------------------------------------------------------------------------

-- Articles; the look-ups read them through VT_MA_ARTICULOS.
CREATE TABLE V_MA_ARTICULOS (
    IDARTICULO  NVARCHAR(20) COLLATE NOCASE PRIMARY KEY,
    DESCRIPCION NVARCHAR(100) COLLATE NOCASE,
    SUSPENDIDO  BIT DEFAULT 0,
    Stock       DECIMAL(19,4) DEFAULT 0,
    PUNTOPEDIDO DECIMAL(19,4) DEFAULT 0,
    PRECIO1 DECIMAL(19,4), PRECIO2 DECIMAL(19,4), PRECIO3 DECIMAL(19,4), PRECIO4 DECIMAL(19,4),
    PRECIO5 DECIMAL(19,4), PRECIO6 DECIMAL(19,4), PRECIO7 DECIMAL(19,4), PRECIO8 DECIMAL(19,4),
    CONSTRAINT largo_IDARTICULO CHECK (length(IDARTICULO) <= 20),
    CONSTRAINT largo_DESCRIPCION CHECK (length(DESCRIPCION) <= 100)
);

CREATE VIEW VT_MA_ARTICULOS AS
SELECT * FROM V_MA_ARTICULOS;

-- Articles reported missing from stock by the look-up window.
CREATE TABLE V_MV_FALTANTES (
    ID          INTEGER PRIMARY KEY AUTOINCREMENT,
    FechaHora   DATETIME,
    IdArticulo  NVARCHAR(20) COLLATE NOCASE,
    Descripcion NVARCHAR(100) COLLATE NOCASE,
    Usuario     NVARCHAR(30) COLLATE NOCASE,
    CONSTRAINT largo_IdArticulo CHECK (length(IdArticulo) <= 20),
    CONSTRAINT largo_Descripcion CHECK (length(Descripcion) <= 100),
    CONSTRAINT largo_Usuario CHECK (length(Usuario) <= 30)
);

CREATE TABLE VT_CLIENTES (
    CODIGO       NVARCHAR(15) COLLATE NOCASE PRIMARY KEY,
    RAZON_SOCIAL NVARCHAR(100) COLLATE NOCASE,
    CONTACTO     NVARCHAR(50) COLLATE NOCASE,
    Dada_De_Baja BIT DEFAULT 0,
    CONSTRAINT largo_CODIGO CHECK (length(CODIGO) <= 15),
    CONSTRAINT largo_RAZON_SOCIAL CHECK (length(RAZON_SOCIAL) <= 100),
    CONSTRAINT largo_CONTACTO CHECK (length(CONTACTO) <= 50)
);

CREATE TABLE VT_PROVEEDORES (
    CODIGO       NVARCHAR(15) COLLATE NOCASE PRIMARY KEY,
    RAZON_SOCIAL NVARCHAR(100) COLLATE NOCASE,
    Dada_De_Baja BIT DEFAULT 0,
    CONSTRAINT largo_CODIGO CHECK (length(CODIGO) <= 15),
    CONSTRAINT largo_RAZON_SOCIAL CHECK (length(RAZON_SOCIAL) <= 100)
);

CREATE TABLE MA_CONTACTOS (
    ID                INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre_y_Apellido NVARCHAR(100) COLLATE NOCASE,
    Domicilio         NVARCHAR(100) COLLATE NOCASE,
    Localidad         NVARCHAR(50) COLLATE NOCASE,
    Telefono          NVARCHAR(30) COLLATE NOCASE,
    CONSTRAINT largo_Nombre_y_Apellido CHECK (length(Nombre_y_Apellido) <= 100),
    CONSTRAINT largo_Domicilio CHECK (length(Domicilio) <= 100),
    CONSTRAINT largo_Localidad CHECK (length(Localidad) <= 50),
    CONSTRAINT largo_Telefono CHECK (length(Telefono) <= 30)
);

CREATE TABLE V_TA_VENDEDORES (
    IDVENDEDOR NVARCHAR(10) COLLATE NOCASE PRIMARY KEY,
    NOMBRE     NVARCHAR(50) COLLATE NOCASE,
    CONSTRAINT largo_IDVENDEDOR CHECK (length(IDVENDEDOR) <= 10),
    CONSTRAINT largo_NOMBRE CHECK (length(NOMBRE) <= 50)
);

CREATE TABLE V_TA_TECNICOS (
    IDTECNICO NVARCHAR(10) COLLATE NOCASE PRIMARY KEY,
    NOMBRE    NVARCHAR(50) COLLATE NOCASE,
    CONSTRAINT largo_IDTECNICO CHECK (length(IDTECNICO) <= 10),
    CONSTRAINT largo_NOMBRE CHECK (length(NOMBRE) <= 50)
);

CREATE TABLE V_MA_MANTENIMIENTOS (
    CODIGO      NVARCHAR(10) COLLATE NOCASE PRIMARY KEY,
    DESCRIPCION NVARCHAR(100) COLLATE NOCASE,
    CONSTRAINT largo_CODIGO CHECK (length(CODIGO) <= 10),
    CONSTRAINT largo_DESCRIPCION CHECK (length(DESCRIPCION) <= 100)
);

------------------------------------------------------------------------------
-- Tables reached through the restricted synonyms, and the synonyms
------------------------------------------------------------------------------

CREATE TABLE V_TA_DEPOSITO (
    IdDeposito    NVARCHAR(4) COLLATE NOCASE PRIMARY KEY,
    Descripcion   NVARCHAR(50) COLLATE NOCASE,
    UnidadNegocio NVARCHAR(4) COLLATE NOCASE,
    CONSTRAINT largo_IdDeposito CHECK (length(IdDeposito) <= 4),
    CONSTRAINT largo_Descripcion CHECK (length(Descripcion) <= 50),
    CONSTRAINT largo_UnidadNegocio CHECK (length(UnidadNegocio) <= 4)
);

CREATE TABLE V_TA_FAMILIAS (
    Codigo      NVARCHAR(10) COLLATE NOCASE PRIMARY KEY,
    Descripcion NVARCHAR(50) COLLATE NOCASE,
    CONSTRAINT largo_Codigo CHECK (length(Codigo) <= 10),
    CONSTRAINT largo_Descripcion CHECK (length(Descripcion) <= 50)
);

CREATE TABLE V_TA_CAJAS (
    Codigo      NVARCHAR(4) COLLATE NOCASE PRIMARY KEY,
    Descripcion NVARCHAR(50) COLLATE NOCASE,
    UNEGOCIO    NVARCHAR(4) COLLATE NOCASE,
    CONSTRAINT largo_Codigo CHECK (length(Codigo) <= 4),
    CONSTRAINT largo_Descripcion CHECK (length(Descripcion) <= 50),
    CONSTRAINT largo_UNEGOCIO CHECK (length(UNEGOCIO) <= 4)
);

-- Accounts each journal may use, and their cost centres.
CREATE TABLE AC_CUENTASDIARIO (
    Diario NVARCHAR(10) COLLATE NOCASE,
    Cuenta NVARCHAR(20) COLLATE NOCASE,
    CONSTRAINT largo_Diario CHECK (length(Diario) <= 10),
    CONSTRAINT largo_Cuenta CHECK (length(Cuenta) <= 20)
);

CREATE TABLE AC_CUENTASDIARIO_CCOSTO (
    Diario      NVARCHAR(10) COLLATE NOCASE,
    Cuenta      NVARCHAR(20) COLLATE NOCASE,
    CentroCosto NVARCHAR(10) COLLATE NOCASE,
    CONSTRAINT largo_Diario CHECK (length(Diario) <= 10),
    CONSTRAINT largo_Cuenta CHECK (length(Cuenta) <= 20),
    CONSTRAINT largo_CentroCosto CHECK (length(CentroCosto) <= 10)
);

CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS;
CREATE VIEW SS_V_TA_DEPOSITO AS SELECT * FROM V_TA_DEPOSITO;
CREATE VIEW SS_MV_ASIENTOS AS SELECT * FROM MV_ASIENTOS;
CREATE VIEW SS_V_TA_FAMILIAS AS SELECT * FROM V_TA_FAMILIAS;
CREATE VIEW SS_V_TA_CAJAS AS SELECT * FROM V_TA_CAJAS;
CREATE VIEW SS_AC_CUENTASDIARIO AS SELECT * FROM AC_CUENTASDIARIO;
-- The suite spells this synonym with an extra underscore.
CREATE VIEW SS_AC_CUENTAS_DIARIO_CCOSTO AS SELECT * FROM AC_CUENTASDIARIO_CCOSTO;
