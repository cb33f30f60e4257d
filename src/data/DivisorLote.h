#pragma once
// Splits a SQL Server script into its statements. Scripts are written as on
// the server: ';' is optional, a statement often just starts on the next line
// ("BEGIN TRANSACTION" CR LF "DELETE V_MV_TARJETAS WHERE ID = 5" CR LF ...).
// A new statement starts at ';', GO, or a statement keyword outside quotes,
// brackets and parentheses, unless the keyword belongs to the statement
// under way (UPDATE ... SET, INSERT ... SELECT, ... UNION SELECT,
// CREATE VIEW ... AS SELECT, ON DELETE, ALTER ... DROP COLUMN, IF ... stmt).

#include <QString>
#include <QStringList>

#include "SecuenciaTokens.h"

class DivisorLote {
public:
    explicit DivisorLote(const QString& script) : s_(script) {}
    QStringList Sentencias();

private:
    bool EmpiezaSentencia(int i);
    void Cortar(int hasta);
    void Empezar(int i);

    SecuenciaTokens s_;
    QStringList sentencias_;
    int inicio_ = 0;
    QString primera_;   // first keyword of the statement under way
    int anterior_ = -1; // previous meaningful token of that statement
    bool vistoSet_ = false;
    bool vistoValues_ = false;
    bool vistoSelect_ = false;
    bool esperaDependiente_ = false; // IF / WITH: the next statement belongs to it
    bool esDisparador_ = false;
    int bloques_ = 0;
};
