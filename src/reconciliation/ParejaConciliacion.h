#pragma once
// Writing and removing one pairing: its detail row and the movements that
// point at it. Shared by the automatic pass and the workbench, so that both
// leave the register in the same shape.

#include <QString>
#include <QStringList>

class DB_Dll;

namespace ParejaConciliacion {

// How the movements are marked: the automatic pass updates both movements in
// one statement, the workbench one statement per movement.
enum class Forma { Automatica, Mesa };

// What became of one pairing.
struct Resultado {
    // The detail ID; empty when the pairing was not written.
    QString Detalle;
    // Movements another station paired meanwhile: the pairing must not be
    // kept.
    QStringList Tomados;
    bool Grabada() const { return !Detalle.isEmpty() && Tomados.isEmpty(); }
};

// Inserts the detail row (IZQUIERDA / DERECHA joined by "|"), reads its ID
// back and marks every movement of both sides with it, each only while it
// is still open (CondicionAbierto for the pass, CondicionLibre for the
// workbench). A movement that
// another station paired meanwhile is named in Tomados. Unless Grabada(),
// the caller undoes what this wrote: it runs inside the caller's
// transaction or savepoint (TransaccionConciliacion), which makes the
// pairing whole.
Resultado Grabar(DB_Dll& db, long numero, int secuencia, const QStringList& izquierda,
                 const QStringList& derecha, Forma forma);

// The condition that keeps a movement paired by another station from being
// paired again, as the automatic pass reads open movements.
QString CondicionAbierto();
// The same for the workbench, which also lists (checked, without a group) a
// movement whose pairing row is gone: that one is free to pair again.
QString CondicionLibre();

// The ID of the detail row of a reconciliation with a group number; empty
// when there is none.
QString DetalleDelGrupo(DB_Dll& db, long numero, int secuencia);

// Releases every movement of one pairing (those named and any other that
// points at the detail row) and deletes the detail row. A movement named
// that another station has paired anew since is left as it is and goes to
// `ajenos`. False when a statement failed; the caller rolls back.
bool Deshacer(DB_Dll& db, long numero, int secuencia, const QStringList& ids, QStringList& ajenos);

// The "dd/mm/yy hh:mm" stamp written into FhConciliacion.
QString Ahora();

} // namespace ParejaConciliacion
