#include "ComparadorListas.h"

#include <QHash>
#include <unordered_map>

#include "Corvane2.h"

namespace {

using Tupla = std::array<int, ComparadorListas::CantidadCampos>;

struct HashTupla {
    std::size_t operator()(const Tupla& tupla) const {
        std::size_t h = 1469598103934665603ULL;
        for (const int v : tupla)
            h = (h ^ static_cast<std::size_t>(v)) * 1099511628211ULL;
        return h;
    }
};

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

std::pair<int, int> ComparadorListas::Indice::Rango(int cubeta) const {
    if (cubeta < 0)
        return {0, 0};
    return {Base[cubeta], Base[cubeta + 1] - 1};
}

void ComparadorListas::Indexar(Indice& indice, const std::vector<int>& cubetaDe, int cubetas) {
    const int n = static_cast<int>(cubetaDe.size());
    std::vector<int> cantidad(cubetas, 0);
    for (const int b : cubetaDe)
        ++cantidad[b];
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
    // Each distinct value of a field gets a number, which is also its bucket
    // in that field's index; a row's numbers together name its bucket in the
    // index of all chosen fields.
    const int nDerecha = static_cast<int>(derecha_.Filas.size());
    std::array<QHash<QString, int>, CantidadCampos> valores;
    std::unordered_map<Tupla, int, HashTupla> tuplas;
    tuplas.reserve(nDerecha);
    Indice completas;
    std::vector<Indice> porCampo(CantidadCampos);
    {
        std::vector<std::vector<int>> valorDe(CantidadCampos);
        std::vector<int> tuplaDe(nDerecha);
        for (const int campo : elegidos_) {
            valores[campo].reserve(nDerecha);
            valorDe[campo].resize(nDerecha);
        }
        for (int j = 0; j < nDerecha; ++j) {
            Tupla tupla{};
            for (const int campo : elegidos_) {
                QHash<QString, int>& conocidos = valores[campo];
                const QString clave = Clave(campo, derecha_.Filas[j].Celdas[CeldaDelCampo(campo)]);
                auto valor = conocidos.find(clave);
                if (valor == conocidos.end())
                    valor = conocidos.insert(clave, static_cast<int>(conocidos.size()));
                tupla[campo] = valorDe[campo][j] = *valor;
            }
            tuplaDe[j] = tuplas.try_emplace(tupla, static_cast<int>(tuplas.size())).first->second;
        }
        Indexar(completas, tuplaDe, static_cast<int>(tuplas.size()));
        for (const int campo : elegidos_)
            Indexar(porCampo[campo], valorDe[campo], static_cast<int>(valores[campo].size()));
    }

    const int nIzquierda = static_cast<int>(izquierda_.Filas.size());
    for (int i = 0; i < nIzquierda; ++i) {
        if (cancelado(i))
            return false;
        if (izquierda_.Filas[i].Marcada)
            continue;
        Tupla tupla{};
        bool completa = true;
        for (const int campo : elegidos_) {
            tupla[campo] = valores[campo].value(
                Clave(campo, izquierda_.Filas[i].Celdas[CeldaDelCampo(campo)]), -1);
            completa = completa && tupla[campo] >= 0;
        }
        int encontrada = -1;
        if (completa) {
            const auto hallada = tuplas.find(tupla);
            const auto [desde, fin] =
                completas.Rango(hallada == tuplas.end() ? -1 : hallada->second);
            const int viva = PrimeraViva(completas, desde, fin);
            if (viva < fin)
                encontrada = completas.Filas[viva];
        }
        const int limite = encontrada < 0 ? nDerecha : encontrada;
        bool roja = false;
        for (const int campo : elegidos_) {
            Indice& indice = porCampo[campo];
            const auto [primera, sentinela] = indice.Rango(tupla[campo]);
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
