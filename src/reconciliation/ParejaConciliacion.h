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

// Inserts the detail row (IZQUIERDA / DERECHA joined by "|"), reads its ID
// back and marks every movement of both sides with it. Should a statement
// fail, what this pairing wrote is removed again, so that no detail row is
// left without its movements (the caller's transaction makes it atomic
// against a crash). The detail ID, or an empty text on failure.
QString Grabar(DB_Dll& db, long numero, int secuencia, const QStringList& izquierda,
               const QStringList& derecha, Forma forma);

// The ID of the detail row of a reconciliation with a group number; empty
// when there is none.
QString DetalleDelGrupo(DB_Dll& db, long numero, int secuencia);

// Releases every movement of one pairing (those named and any other that
// points at the detail row) and deletes the detail row. False when a
// statement failed; the caller rolls back.
bool Deshacer(DB_Dll& db, long numero, int secuencia, const QStringList& ids);

// The "dd/mm/yy hh:mm" stamp written into FhConciliacion.
QString Ahora();

} // namespace ParejaConciliacion
