#pragma once
// The provider's error entries of a connection, as the callers inspect them
// right after a statement: Count, Number, Description, SQLState, NativeError.

#include <QList>
#include <QString>
#include <algorithm>

struct ErrorAdo {
    long Number = 0;
    QString Description;
    QString Source;
    QString SQLState;
    long NativeError = 0;
};

// Native codes the program relies on, whatever the engine.
namespace CodigoNativo {
constexpr long ClaveDuplicada = 2627;
constexpr long TextoDemasiadoLargo = 8152;
constexpr long ColumnaInvalida = 207;
constexpr long ObjetoInvalido = 208;
constexpr long ErrorSintaxis = 102;
constexpr long SinTransaccion = 3903;
// A lock not had within the wait (SQL Server's "lock request time out").
constexpr long Bloqueo = 1222;
// A query text that holds more than one statement.
constexpr long VariasSentencias = 7202;
} // namespace CodigoNativo

// Provider failure numbers (HRESULTs as signed 32-bit values).
namespace CodigoError {
constexpr long NoEspecificado = static_cast<long>(static_cast<int>(0x80004005u));
constexpr long Integridad = static_cast<long>(static_cast<int>(0x80040E2Fu));
constexpr long TablaInexistente = static_cast<long>(static_cast<int>(0x80040E37u));
constexpr long Comando = static_cast<long>(static_cast<int>(0x80040E14u));
constexpr long DesbordeDatos = static_cast<long>(static_cast<int>(0x80040E57u));
constexpr long TiempoAgotado = static_cast<long>(static_cast<int>(0x80040E31u));
constexpr long ObjetoAbierto = 3705;
constexpr long ConexionCerrada = 3709;
} // namespace CodigoError

// Refusals of a text offered as a query, the same on every engine but for
// their source (and the engine's own native code of a write).
inline ErrorAdo ErrorVariasSentencias(const QString& fuente) {
    ErrorAdo error;
    error.Number = CodigoError::Comando;
    error.SQLState = QStringLiteral("42000");
    error.NativeError = CodigoNativo::VariasSentencias;
    error.Description =
        QStringLiteral("Una consulta debe ser una sola sentencia: el texto trae otra a "
                       "continuación. No se ejecutó nada.");
    error.Source = fuente;
    return error;
}

inline ErrorAdo ErrorNoSoloLectura(const QString& fuente, long nativo) {
    ErrorAdo error;
    error.Number = CodigoError::Comando;
    error.SQLState = QStringLiteral("42000");
    error.NativeError = nativo;
    error.Description = QStringLiteral("La sentencia no es una consulta de solo lectura (SELECT).");
    error.Source = fuente;
    return error;
}

// Another station held the write lock longer than the engine's wait.
inline bool EsBloqueo(const ErrorAdo& error) {
    return error.NativeError == CodigoNativo::Bloqueo;
}

class ColeccionErrores {
public:
    int Count() const { return static_cast<int>(errores_.size()); }
    const ErrorAdo& Item(int i) const { return errores_.at(i); }
    const ErrorAdo& Primero() const { return errores_.front(); }
    void Clear() { errores_.clear(); }
    void Agregar(const ErrorAdo& error) { errores_.append(error); }
    bool HayBloqueo() const {
        return std::any_of(errores_.cbegin(), errores_.cend(),
                           [](const ErrorAdo& e) { return EsBloqueo(e); });
    }

private:
    QList<ErrorAdo> errores_;
};
