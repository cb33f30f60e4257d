#include "ComparadorListas.h"

#include <QHash>

#include "Corvane2.h"

namespace {

const QChar SeparadorClave(0x1F);

// First position at or after `desde` that `viva` accepts, shortening the
// chain it walked so the next walk jumps straight there.
template <typename Viva> int Saltar(std::vector<int>& siguiente, int desde, Viva&& viva) {
    const int fin = static_cast<int>(siguiente.size()) - 1;
    int p = desde;
    while (p < fin) {
        if (siguiente[p] != p) {
            p = siguiente[p];
            continue;
        }
        if (viva(p))
            break;
        siguiente[p] = p + 1;
        p = p + 1;
    }
    for (int q = desde; q < p;) {
        const int proximo = siguiente[q] == q ? q + 1 : siguiente[q];
        siguiente[q] = p;
        q = proximo;
    }
    return p;
}

} // namespace

int ComparadorListas::CeldaDelCampo(int campo) {
    static const std::array<int, CantidadCampos> celdas = {
        ListaConciliacion::ColSocio,        ListaConciliacion::ColCupon,
        ListaConciliacion::ColAutorizacion, ListaConciliacion::ColImporte,
        ListaConciliacion::ColLote,         ListaConciliacion::ColFecha};
    return celdas.at(campo);
}

bool ComparadorListas::Coinciden(int campo, const QString& a, const QString& b) {
    if (campo == 4)
        return Corvane2::ValorNumerico(a) == Corvane2::ValorNumerico(b);
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

ComparadorListas::ComparadorListas(ListaConciliacion& izquierda, ListaConciliacion& derecha,
                                   const Campos& campos)
    : izquierda_(izquierda), derecha_(derecha), campos_(campos) {
    for (int c = 0; c < CantidadCampos; ++c)
        if (campos_[c])
            elegidos_.push_back(c);
}

QString ComparadorListas::Clave(int campo, const QString& celda) const {
    if (campo == 4)
        return QString::number(Corvane2::ValorNumerico(celda).Diezmilesimos());
    return celda.toCaseFolded();
}

void ComparadorListas::LeerClaves(const FilaConciliacion& fila, Claves& claves) const {
    claves.Compuesta.clear();
    for (const int campo : elegidos_) {
        claves.PorCampo[campo] = Clave(campo, fila.Celdas[CeldaDelCampo(campo)]);
        claves.Compuesta += claves.PorCampo[campo];
        claves.Compuesta += SeparadorClave;
    }
}

int ComparadorListas::PrimeraViva(Cubeta& cubeta, int desde) const {
    return Saltar(cubeta.sigVivas, desde,
                  [&](int p) { return !derecha_.Filas[cubeta.filas[p]].Marcada; });
}

int ComparadorListas::PrimeraSinPintar(Cubeta& cubeta, int desde) const {
    return Saltar(cubeta.sigSinPintar, desde, [&](int p) {
        const FilaConciliacion& fila = derecha_.Filas[cubeta.filas[p]];
        return !fila.Marcada && !fila.Roja;
    });
}

bool ComparadorListas::Ejecutar(const std::function<bool(int)>& cancelado,
                                const std::function<void(int, int)>& pareja) {
    const int nDerecha = static_cast<int>(derecha_.Filas.size());
    const auto nueva = [](QHash<QString, Cubeta>& cubetas, const QString& clave, int j) {
        Cubeta& cubeta = cubetas[clave];
        cubeta.filas.push_back(j);
    };
    QHash<QString, Cubeta> completas;
    completas.reserve(nDerecha);
    std::vector<QHash<QString, Cubeta>> porCampo(CantidadCampos);
    for (const int campo : elegidos_)
        porCampo[campo].reserve(nDerecha);
    Claves claves;
    for (int j = 0; j < nDerecha; ++j) {
        LeerClaves(derecha_.Filas[j], claves);
        nueva(completas, claves.Compuesta, j);
        for (const int campo : elegidos_)
            nueva(porCampo[campo], claves.PorCampo[campo], j);
    }
    const auto preparar = [](QHash<QString, Cubeta>& cubetas) {
        for (Cubeta& cubeta : cubetas) {
            const int n = static_cast<int>(cubeta.filas.size());
            cubeta.sigVivas.resize(n + 1);
            cubeta.sigSinPintar.resize(n + 1);
            for (int p = 0; p <= n; ++p)
                cubeta.sigVivas[p] = cubeta.sigSinPintar[p] = p;
        }
    };
    preparar(completas);
    for (auto& cubetas : porCampo)
        preparar(cubetas);

    const int nIzquierda = static_cast<int>(izquierda_.Filas.size());
    for (int i = 0; i < nIzquierda; ++i) {
        if (cancelado(i))
            return false;
        if (izquierda_.Filas[i].Marcada)
            continue;
        LeerClaves(izquierda_.Filas[i], claves);
        int encontrada = -1;
        auto completa = completas.find(claves.Compuesta);
        if (completa != completas.end()) {
            const int p = PrimeraViva(*completa, 0);
            if (p < static_cast<int>(completa->filas.size()))
                encontrada = completa->filas[p];
        }
        const int limite = encontrada < 0 ? nDerecha : encontrada;
        bool roja = false;
        for (const int campo : elegidos_) {
            auto cubeta = porCampo[campo].find(claves.PorCampo[campo]);
            if (cubeta == porCampo[campo].end())
                continue;
            const int n = static_cast<int>(cubeta->filas.size());
            const int viva = PrimeraViva(*cubeta, 0);
            if (viva < n && cubeta->filas[viva] < limite)
                roja = true;
            for (int p = PrimeraSinPintar(*cubeta, 0); p < n && cubeta->filas[p] < limite;
                 p = PrimeraSinPintar(*cubeta, p + 1))
                derecha_.Filas[cubeta->filas[p]].Roja = true;
        }
        if (roja)
            izquierda_.Filas[i].Roja = true;
        if (encontrada >= 0)
            pareja(i, encontrada);
    }
    return true;
}
