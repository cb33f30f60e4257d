/*
 * Implements the console side of the program's dialogs, sending all output through the `escribir_`
 * callback. Messages, prompts and refusals each become one "TITLE | TEXT" line. A question first
 * tries the patterns registered with Responder, in order, and otherwise gets an answer from its
 * button set and the yes/no choice. Critical messages, error button sets and an impossible
 * password prompt set `huboError_`, which callers read to pick the exit code. The progress bar is
 * drawn in place with carriage returns only on a terminal, and every other write first erases an
 * open bar through TerminarBarra.
 */
#include "DialogosConsola.h"

#include <QRegularExpression>

#include "Vb.h"

DialogosConsola::DialogosConsola(Escritor escribir, bool terminal, bool responderSi)
    : escribir_(std::move(escribir)), terminal_(terminal), responderSi_(responderSi) {}

QString DialogosConsola::Linea(const QString& titulo, const QString& texto) {
    // Breaks and the whitespace around them collapse into one separator. For example, "Error\r\n
    // en la línea 3" becomes "Error / en la línea 3". Trimming first keeps leading or trailing
    // breaks from turning into stray " / ".
    static const QRegularExpression saltos(QStringLiteral("\\s*(\\r\\n|\\r|\\n)\\s*"));
    QString plano = texto.trimmed();
    plano.replace(saltos, QStringLiteral(" / "));
    return titulo.trimmed() + QStringLiteral(" | ") + plano;
}

int DialogosConsola::Respuesta(int botones) const {
    // Only the button-set bits choose the case; the icon bits are looked at just for the critical
    // check.
    switch (botones & Vb::MascaraBotones) {
    case Vb::OkCancelar:
        // With --no, an OK/Cancel question is cancelled instead of accepted.
        return responderSi_ ? Vb::Ok : Vb::Cancelar;
    case Vb::SiNoCancelar:
    case Vb::SiNo:
        // A failure that asks whether to try again ("Desea Intentarlo
        // Nuevamente???"): nobody can change anything unattended, and Yes
        // would only lead to questions that cannot be answered here.
        if ((botones & Vb::MascaraIcono) == Vb::Critico)
            return Vb::No;
        // A non-critical yes/no question follows the command line: Yes by default, No with --no.
        return responderSi_ ? Vb::Si : Vb::No;
    case Vb::AbortarReintentarIgnorar:
        // Retrying cannot change anything unattended; stop the routine.
        return Vb::Abortar;
    // Retry/Cancel always cancels, whatever the yes/no choice.
    case Vb::ReintentarCancelar:
        return Vb::Cancelar;
    // Plain notices and any unrecognised button set are acknowledged with OK.
    default:
        return Vb::Ok;
    }
}

void DialogosConsola::Responder(const QRegularExpression& pregunta, int respuesta) {
    // Mensaje returns the first pattern that matches, so an earlier registration wins over a later
    // one for the same text.
    respuestas_.emplace_back(pregunta, respuesta);
}

void DialogosConsola::Registro(const QString& titulo, const QString& linea) {
    TerminarBarra();
    escribir_(Linea(titulo, linea) + QLatin1Char('\n'));
}

int DialogosConsola::Mensaje(const QString& texto, int botones, const QString& titulo) {
    TerminarBarra();
    escribir_(Linea(titulo, texto) + QLatin1Char('\n'));
    // A registered answer returns before the error check below, so a critical question answered by
    // a pattern does not count as an error.
    for (const auto& [pregunta, respuesta] : respuestas_)
        if (pregunta.match(texto).hasMatch())
            return respuesta;
    const int conjunto = botones & Vb::MascaraBotones;
    // For example, a critical Yes/No question marks the run as failed and is answered No by
    // Respuesta.
    if ((botones & Vb::MascaraIcono) == Vb::Critico || conjunto == Vb::AbortarReintentarIgnorar ||
        conjunto == Vb::ReintentarCancelar)
        huboError_ = true;
    return Respuesta(botones);
}

std::optional<QString> DialogosConsola::Entrada(const QString& indicacion, const QString& titulo,
                                                const QString& inicial) {
    TerminarBarra();
    escribir_(Linea(titulo, indicacion) + QLatin1Char('\n'));
    // With --no, a prompt is treated as cancelled; otherwise the proposed value is accepted
    // unchanged.
    if (!responderSi_)
        return std::nullopt;
    return inicial;
}

bool DialogosConsola::PedirDatosAcceso(DatosAcceso&) {
    // Nobody can type a password here: the connection text must be complete.
    escribir_(Linea(QStringLiteral("Control de Acceso"),
                    QStringLiteral("Faltan datos de conexión en --conexion (@Server, @DbName, "
                                   "@Usuario, @Password).")) +
              QLatin1Char('\n'));
    // The run cannot go on without credentials, so this counts as an error for the exit code.
    huboError_ = true;
    return false;
}

void DialogosConsola::MostrarProgreso(const QString& titulo, bool) {
    // Each window restarts the counter. Nothing is drawn until the first advance, and whether
    // cancelling is allowed is ignored.
    tituloProgreso_ = titulo;
    avances_ = 0;
    barraAbierta_ = false;
}

void DialogosConsola::AvanzarProgreso(bool&, const QString& texto1, const QString& texto2,
                                      const QString& texto3) {
    // Off a terminal no bar is drawn and the counter stays still, so redirected logs get no
    // carriage-return redraws.
    if (!terminal_)
        return;
    ++avances_;
    // Blank texts are dropped so the " · " separator never appears doubled or dangling.
    const QStringList partes = QStringList{texto1, texto2, texto3};
    QStringList visibles;
    for (const QString& parte : partes)
        if (!parte.trimmed().isEmpty())
            visibles << parte.trimmed();
    // The counter is incremented before indexing, so the first advance shows '/', the second '-',
    // and the fourth '|' again.
    static const char* const giro = "|/-\\";
    // The leading \r returns to column one and the line is cut to 160 characters. The erase-to-end
    // code is added after the cut, so a longer previous frame leaves no tail.
    const QString linea = QStringLiteral("\r%1 %2 [%3] %4")
                              .arg(tituloProgreso_)
                              .arg(QLatin1Char(giro[avances_ % 4]))
                              .arg(avances_)
                              .arg(visibles.join(QStringLiteral(" · ")))
                              .left(160);
    escribir_(linea + QStringLiteral("\x1b[K"));
    barraAbierta_ = true;
}

void DialogosConsola::ActivarProgreso(bool) {}

void DialogosConsola::CerrarProgreso() {
    TerminarBarra();
}

void DialogosConsola::TerminarBarra() {
    if (!barraAbierta_)
        return;
    // The flag is cleared first, so nested callers never erase the same bar twice.
    barraAbierta_ = false;
    // Returns to column one and erases the bar, so the next line starts on a clean row.
    escribir_(QStringLiteral("\r\x1b[K"));
}

std::optional<QDate> DialogosConsola::ElegirFecha(const QDate& inicial) {
    // No calendar can be shown, so the proposed date is taken as chosen.
    return inicial;
}

QString DialogosConsola::ElegirArchivo(const QString& titulo, const QString&) {
    escribir_(Linea(titulo, QStringLiteral("No se puede elegir un archivo en una ejecución "
                                           "programada.")) +
              QLatin1Char('\n'));
    // An empty path means no file was chosen.
    return {};
}

// Nothing is shown here: the orders copy what a routine wrote to the file the
// command line asked for.
// Nothing is shown in a headless run, and nothing is missing.
bool DialogosConsola::AbrirDocumento(const QString&) {
    return true;
}
