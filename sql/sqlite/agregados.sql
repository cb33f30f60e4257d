-- Objects added to the schema after databases were already in use. Every
-- database made from the resource schema runs this when it is opened, so an
-- older file gets what it lacks; each object here is also in esquema.sql,
-- written the same way, and is created only when missing. Objects that one of
-- these replaced are dropped when still there.

CREATE TABLE IF NOT EXISTS MV_HUELLAS_RECEPCION (
    ID        INTEGER PRIMARY KEY AUTOINCREMENT,
    RECEPCION INTEGER,
    FECHA     DATETIME,
    ARCHIVO   NVARCHAR(255) COLLATE NOCASE,
    TAMANO    BIGINT,
    SHA256    NVARCHAR(64) COLLATE NOCASE,
    CONSTRAINT largo_ARCHIVO CHECK (length(ARCHIVO) <= 255),
    CONSTRAINT largo_SHA256 CHECK (length(SHA256) <= 64)
);
CREATE INDEX IF NOT EXISTS IX_MV_HUELLAS_RECEPCION_SHA256 ON MV_HUELLAS_RECEPCION (SHA256);

-- Every automatic pass that wrote pairs: who ran it, when, with which
-- parameters, and the detail rows it wrote under each reconciliation number
-- ("number:first-last", blank separated), so that the run can be undone.
CREATE TABLE IF NOT EXISTS MV_PASES_CONCILIACION (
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

-- The movement type's indexes on type and account without their trailing
-- blanks, in place of those on the values as stored (see esquema.sql).
CREATE INDEX IF NOT EXISTS IX_V_MV_TARJETAS_TIPO_CUENTA_RTRIM ON V_MV_TARJETAS
    (rtrim(TIPO) COLLATE NOCASE, rtrim(CUENTA) COLLATE NOCASE, FECHAHORA);
CREATE INDEX IF NOT EXISTS IX_V_MV_TARJETAS_TIPO_FECHAHORA_RTRIM ON V_MV_TARJETAS
    (rtrim(TIPO) COLLATE NOCASE, FECHAHORA);
DROP INDEX IF EXISTS IX_V_MV_TARJETAS_TIPO_CUENTA;
DROP INDEX IF EXISTS IX_V_MV_TARJETAS_TIPO_FECHAHORA;
