#pragma once
// Fills one workbench list from its statement: each movement with its group
// number (the SECUENCIA of the detail row its CONCILIADOCON names, 64 when
// none), its check mark and its amount as shown. Rows paired inside another
// reconciliation are left out. The operator may stop a long load and keep
// the rows read so far.

#include <QString>

#include "ListaConciliacion.h"

class Sesion;

class CargadorLista {
public:
    explicit CargadorLista(Sesion& sesion);

    // `numero` is the reconciliation open on the workbench. False when the
    // operator stopped the load.
    bool Cargar(const QString& sentencia, long numero, ListaConciliacion& lista);

    // The amount as the lists show it: "###,###,##0.00" with the
    // workstation's separators, padded on the left to 14 characters.
    static QString ImporteDeLista(const QString& valor);

private:
    bool Abortar();

    Sesion& sesion_;
};
