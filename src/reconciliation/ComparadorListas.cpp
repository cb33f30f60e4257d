#include "ComparadorListas.h"

#include <QHash>

#include "Corvane2.h"

namespace {

const QChar SeparadorClave(0x1F);

// First position at or after `desde` that `viva` accepts, shortening the
// chain it walked so the next walk jumps straight there.
template <typename Viva> int Saltar(std::vector<int>& siguiente, int desde, int fin, Viva&& viva) {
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

std::pair<int, int> ComparadorListas::Indice::Rango(const QString& clave) const {
    const auto cubeta = Cubetas.constFind(clave);
    if (cubeta == Cubetas.cend())
        return {0, 0};
    return {Base[*cubeta], Base[*cubeta + 1] - 1};
}

void ComparadorListas::Indexar(Indice& indice, const std::vector<QString>& claves) {
    const int n = static_cast<int>(claves.size());
    indice.Cubetas.reserve(n);
    std::vector<int> cubetaDe(n);
    std::vector<int> cantidad;
    for (int j = 0; j < n; ++j) {
        auto posicion = indice.Cubetas.find(claves[j]);
        if (posicion == indice.Cubetas.end()) {
            posicion = indice.Cubetas.insert(claves[j], static_cast<int>(cantidad.size()));
            cantidad.push_back(0);
        }
        cubetaDe[j] = *posicion;
        ++cantidad[*posicion];
    }
    const int cubetas = static_cast<int>(cantidad.size());
    indice.Base.assign(cubetas + 1, 0);
    for (int b = 0; b < cubetas; ++b)
        indice.Base[b + 1] = indice.Base[b] + cantidad[b] + 1;
    const int ranuras = indice.Base[cubetas];
    indice.Filas.assign(ranuras, -1);
    std::vector<int> llenas(cubetas, 0);
    for (int j = 0; j < n; ++j) {
        const int b = cubetaDe[j];
        indice.Filas[indice.Base[b] + llenas[b]++] = j;
    }
    indice.SigVivas.resize(ranuras);
    indice.SigSinPintar.resize(ranuras);
    for (int p = 0; p < ranuras; ++p)
        indice.SigVivas[p] = indice.SigSinPintar[p] = p;
}

int ComparadorListas::PrimeraViva(Indice& indice, int desde, int fin) const {
    return Saltar(indice.SigVivas, desde, fin,
                  [&](int p) { return !derecha_.Filas[indice.Filas[p]].Marcada; });
}

int ComparadorListas::PrimeraSinPintar(Indice& indice, int desde, int fin) const {
    return Saltar(indice.SigSinPintar, desde, fin, [&](int p) {
        const FilaConciliacion& fila = derecha_.Filas[indice.Filas[p]];
        return !fila.Marcada && !fila.Roja;
    });
}

bool ComparadorListas::Ejecutar(const std::function<bool(int)>& cancelado,
                                const std::function<void(int, int)>& pareja) {
    const int nDerecha = static_cast<int>(derecha_.Filas.size());
    Indice completas;
    std::vector<Indice> porCampo(CantidadCampos);
    {
        std::vector<QString> compuestas(nDerecha);
        std::vector<std::vector<QString>> simples(CantidadCampos);
        for (const int campo : elegidos_)
            simples[campo].resize(nDerecha);
        Claves claves;
        for (int j = 0; j < nDerecha; ++j) {
            LeerClaves(derecha_.Filas[j], claves);
            compuestas[j] = claves.Compuesta;
            for (const int campo : elegidos_)
                simples[campo][j] = claves.PorCampo[campo];
        }
        Indexar(completas, compuestas);
        for (const int campo : elegidos_)
            Indexar(porCampo[campo], simples[campo]);
    }

    Claves claves;
    const int nIzquierda = static_cast<int>(izquierda_.Filas.size());
    for (int i = 0; i < nIzquierda; ++i) {
        if (cancelado(i))
            return false;
        if (izquierda_.Filas[i].Marcada)
            continue;
        LeerClaves(izquierda_.Filas[i], claves);
        int encontrada = -1;
        const auto [desde, fin] = completas.Rango(claves.Compuesta);
        const int viva = PrimeraViva(completas, desde, fin);
        if (viva < fin)
            encontrada = completas.Filas[viva];
        const int limite = encontrada < 0 ? nDerecha : encontrada;
        bool roja = false;
        for (const int campo : elegidos_) {
            Indice& indice = porCampo[campo];
            const auto [primera, sentinela] = indice.Rango(claves.PorCampo[campo]);
            const int libre = PrimeraViva(indice, primera, sentinela);
            if (libre < sentinela && indice.Filas[libre] < limite)
                roja = true;
            for (int p = PrimeraSinPintar(indice, primera, sentinela);
                 p < sentinela && indice.Filas[p] < limite;
                 p = PrimeraSinPintar(indice, p + 1, sentinela))
                derecha_.Filas[indice.Filas[p]].Roja = true;
        }
        if (roja)
            izquierda_.Filas[i].Roja = true;
        if (encontrada >= 0)
            pareja(i, encontrada);
    }
    return true;
}
