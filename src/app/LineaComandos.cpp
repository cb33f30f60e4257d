/*
 * Reads named items out of the launcher's single text and shortens server names to their host
 * part. Extraer calls ExtraerParametro once per item; the start-up uses NombreServidor for names
 * that are not full addresses.
 */
#include "LineaComandos.h"

#include "Corvane2.h"

namespace LineaComandos {

QString ExtraerParametro(const QString& linea, const QString& nombre) {
    // The name is found as a plain substring, first occurrence, letter case ignored.
    const qsizetype inicio = linea.indexOf(nombre, 0, Qt::CaseInsensitive);
    if (inicio < 0)
        return {};
    const qsizetype desde = inicio + nombre.size();
    const qsizetype fin = linea.indexOf(QLatin1Char(';'), desde);
    const QString valor = fin < 0 ? linea.mid(desde) : linea.mid(desde, fin - desde);
    // For "@DbName= ventas ;" the slice is "= ventas ". Removing "=" and trimming leaves "ventas".
    return Corvane2::QuitarTexto(valor, QStringLiteral("=")).trimmed();
}

ParametrosLinea Extraer(const QString& linea) {
    ParametrosLinea p;
    p.ParametroAdicional = ExtraerParametro(linea, QStringLiteral("@ParametroAdicional"));
    p.Menu = ExtraerParametro(linea, QStringLiteral("@Menu"));
    p.Server = ExtraerParametro(linea, QStringLiteral("@Server"));
    p.DbName = ExtraerParametro(linea, QStringLiteral("@DbName"));
    p.Usuario = ExtraerParametro(linea, QStringLiteral("@Usuario"));
    p.Password = ExtraerParametro(linea, QStringLiteral("@Password"));
    p.UsuarioLogeado = ExtraerParametro(linea, QStringLiteral("@UsuarioLogeado"));
    p.Caja = ExtraerParametro(linea, QStringLiteral("@Caja"));
    // The default applies only when "@Caja" is absent. If "@Caja=;" is present, the value stays
    // empty.
    if (linea.indexOf(QStringLiteral("@Caja"), 0, Qt::CaseInsensitive) < 0)
        p.Caja = QStringLiteral("1");
    return p;
}

QString NombreServidor(const QString& servidor) {
    QString nombre = servidor;
    const qsizetype barra = nombre.indexOf(QLatin1Char('/'));
    // Only the first "/" counts, so "a/b/c" keeps "b/c".
    if (barra >= 0)
        nombre = nombre.mid(barra + 1);
    const qsizetype dosPuntos = nombre.indexOf(QLatin1Char(':'));
    if (dosPuntos >= 0)
        nombre = nombre.left(dosPuntos);
    return nombre;
}

} // namespace LineaComandos
