/*
 * Keeps one query result in memory and moves a row cursor over it. Open runs the statement through
 * the connection's current engine and stores the whole result in datos_, and navigation and Valor
 * then read only that copy. Edits collect in a pending row, pendiente_, with a changed flag per
 * column in cambiado_. AddNew or the first SetValor starts it, and Update sends it to the engine's
 * GrabarFila before writing it into datos_.
 */
#include "Recordset.h"

#include "Conexion.h"

bool Recordset::Open(const QString& sentencia, Conexion& conexion, int cursorType, int lockType,
                     int) {
    // Close runs first, so a failed open leaves the recordset closed rather than holding the
    // previous result.
    Close();
    // Negative arguments keep the current cursor and lock types.
    if (cursorType >= 0)
        CursorType = cursorType;
    if (lockType >= 0)
        LockType = lockType;
    conexion.Errors.Clear();
    conexion.LimpiarUltimoError();
    conexion.Notificar(sentencia);
    if (!conexion.VerificarAbierta()) {
        conexion.RegistrarFalla(0);
        return false;
    }
    const bool actualizable = LockType != TipoBloqueo::ReadOnly;
    std::optional<ResultadoConsulta> resultado =
        conexion.MotorActual()->Consultar(sentencia, actualizable, conexion.Errors);
    if (!resultado) {
        conexion.RegistrarFalla(0);
        return false;
    }
    datos_ = std::move(*resultado);
    fuente_ = sentencia;
    conexion_ = &conexion;
    abierto_ = true;
    actual_ = 0;
    return true;
}

void Recordset::Close() {
    abierto_ = false;
    datos_ = {};
    fuente_.clear();
    conexion_ = nullptr;
    actual_ = 0;
    agregando_ = false;
    pendiente_.clear();
    cambiado_.clear();
}

bool Recordset::Bof() const {
    // actual_ runs from -1, before the first row, to Filas.size(), after the last. MoveNext and
    // MovePrevious stop at those two ends.
    return !abierto_ || datos_.Filas.empty() || actual_ < 0;
}

bool Recordset::Eof() const {
    return !abierto_ || datos_.Filas.empty() || actual_ >= static_cast<long>(datos_.Filas.size());
}

long Recordset::RecordCount() const {
    return abierto_ ? static_cast<long>(datos_.Filas.size()) : -1;
}

void Recordset::MoveFirst() {
    actual_ = 0;
}

void Recordset::MoveNext() {
    if (actual_ < static_cast<long>(datos_.Filas.size()))
        ++actual_;
}

void Recordset::MovePrevious() {
    if (actual_ >= 0)
        --actual_;
}

void Recordset::MoveLast() {
    // On an empty result actual_ becomes 0, which Eof reports as true.
    actual_ = datos_.Filas.empty() ? 0 : static_cast<long>(datos_.Filas.size()) - 1;
}

long Recordset::AbsolutePosition() const {
    return Bof() || Eof() ? 0 : actual_ + 1;
}

void Recordset::SetAbsolutePosition(long posicion) {
    actual_ = posicion - 1;
}

int Recordset::FieldCount() const {
    return abierto_ ? datos_.Columnas.size() : 0;
}

const ColumnaResultado& Recordset::Field(int indice) const {
    return datos_.Columnas.at(indice);
}

int Recordset::IndiceCampo(const QString& nombre) const {
    const QString buscado = nombre.trimmed();
    for (int i = 0; i < datos_.Columnas.size(); ++i) {
        if (datos_.Columnas[i].Nombre.compare(buscado, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant Recordset::Valor(int indice) const {
    // While adding, the pending row is read even though the cursor may be at Eof. While editing,
    // pendiente_ holds a full copy of the current row, so reads see unsaved changes.
    if (agregando_ && indice >= 0 && indice < pendiente_.size())
        return pendiente_[indice];
    if (Bof() || Eof() || indice < 0 || indice >= datos_.Columnas.size())
        return {};
    if (!pendiente_.isEmpty())
        return pendiente_[indice];
    return datos_.Filas[static_cast<size_t>(actual_)][indice];
}

QVariant Recordset::Valor(const QString& nombre) const {
    return Valor(IndiceCampo(nombre));
}

void Recordset::AddNew() {
    agregando_ = true;
    pendiente_ = QVector<QVariant>(datos_.Columnas.size());
    cambiado_ = QVector<bool>(datos_.Columnas.size(), false);
}

void Recordset::SetValor(const QString& nombre, const QVariant& valor) {
    const int indice = IndiceCampo(nombre);
    if (indice < 0)
        return;
    // The first SetValor on an existing row copies that row into pendiente_. An unknown field
    // name, or a cursor at Bof or Eof, makes the call do nothing.
    if (pendiente_.isEmpty()) {
        if (Bof() || Eof())
            return;
        pendiente_ = datos_.Filas[static_cast<size_t>(actual_)];
        cambiado_ = QVector<bool>(datos_.Columnas.size(), false);
    }
    pendiente_[indice] = valor;
    cambiado_[indice] = true;
}

bool Recordset::Update() {
    // With nothing pending or no connection, Update reports success without calling the engine.
    if (!abierto_ || pendiente_.isEmpty() || !conexion_)
        return true;
    QStringList campos;
    QVector<QVariant> valores;
    // Only changed columns are sent, in column order. A new row has no key, and an existing row
    // passes its key from datos_.Claves.
    for (int i = 0; i < cambiado_.size(); ++i) {
        if (!cambiado_[i])
            continue;
        campos << datos_.Columnas[i].Nombre;
        valores << pendiente_[i];
    }
    std::optional<qint64> clave;
    if (!agregando_)
        clave = datos_.Claves.at(static_cast<size_t>(actual_));
    // An engine whose row address moves on update hands back the new one.
    qint64 claveNueva = clave.value_or(0);
    conexion_->Errors.Clear();
    conexion_->LimpiarUltimoError();
    if (!conexion_->VerificarAbierta() ||
        !conexion_->MotorActual()->GrabarFila(datos_.TablaBase, clave, campos, valores,
                                              conexion_->Errors, &claveNueva)) {
        conexion_->RegistrarFalla(0);
        return false;
    }
    // A new row is appended and becomes current. An edited row keeps its place but takes the key
    // that the engine returned.
    if (agregando_) {
        datos_.Filas.push_back(pendiente_);
        datos_.Claves.push_back(claveNueva);
        actual_ = static_cast<long>(datos_.Filas.size()) - 1;
    } else {
        datos_.Filas[static_cast<size_t>(actual_)] = pendiente_;
        datos_.Claves[static_cast<size_t>(actual_)] = claveNueva;
    }
    agregando_ = false;
    pendiente_.clear();
    cambiado_.clear();
    return true;
}
