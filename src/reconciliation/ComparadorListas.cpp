#include "ComparadorListas.h"

#include <cstdint>

#include "Corvane2.h"

namespace {

using Tupla = std::array<int, ComparadorListas::CantidadCampos>;

// Spreads the bits of a hash so that its low bits alone can pick a slot.
std::size_t Mezclar(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return static_cast<std::size_t>(h);
}

constexpr char16_t Minuscula(char16_t u) {
    return static_cast<unsigned>(u - u'A') < 26U ? static_cast<char16_t>(u + 32) : u;
}

// A cell as its field compares it: the batch by its number in
// ten-thousandths, any other field by its text with letter case folded.
// Text that is all ASCII is folded on the fly while hashing and comparing,
// which spares a folded copy of nearly every cell; other text is folded once
// into a copy the key points at. Folding a folded text's ASCII letters
// changes nothing, so both kinds compare alike.
struct Clave {
    const QChar* Datos = nullptr;
    qsizetype Largo = 0;
    std::int64_t Numero = 0;
    std::size_t Hash = 0;

    bool operator==(const Clave& otra) const {
        if (Hash != otra.Hash || Largo != otra.Largo || Numero != otra.Numero)
            return false;
        for (qsizetype k = 0; k < Largo; ++k)
            if (Minuscula(Datos[k].unicode()) != Minuscula(otra.Datos[k].unicode()))
                return false;
        return true;
    }
};

// Hash of the text with ASCII letters in lower case; `unidades` gathers the
// bits of every code unit, so that it stays below 0x80 for ASCII text only.
std::uint64_t HashTexto(const QChar* datos, qsizetype largo, char16_t& unidades) {
    std::uint64_t h = 1469598103934665603ULL;
    unidades = 0;
    for (qsizetype k = 0; k < largo; ++k) {
        const char16_t u = datos[k].unicode();
        unidades |= u;
        h = (h ^ Minuscula(u)) * 1099511628211ULL;
    }
    return h;
}

// The text without its trailing blanks: a store's card keeps the blanks of
// its fixed column, the issuer's does not, and the suite's server ignores
// them when it compares.
qsizetype LargoSinBlancos(const QString& texto) {
    qsizetype largo = texto.size();
    while (largo > 0 && texto.at(largo - 1) == QLatin1Char(' '))
        --largo;
    return largo;
}

// The key of a cell for a field. Folded copies are appended to `plegadas`,
// which must outlive the key (a QString keeps its characters where they are
// when the vector moves it).
Clave ClaveDe(int campo, const QString& celda, std::vector<QString>& plegadas) {
    Clave clave;
    if (campo == 4) {
        clave.Numero = Corvane2::ValorNumerico(celda).Diezmilesimos();
        clave.Hash = Mezclar(static_cast<std::uint64_t>(clave.Numero));
        return clave;
    }
    char16_t unidades = 0;
    const qsizetype largo = LargoSinBlancos(celda);
    std::uint64_t h = HashTexto(celda.constData(), largo, unidades);
    clave.Datos = celda.constData();
    clave.Largo = largo;
    if (unidades >= 0x80) {
        plegadas.push_back(celda.left(largo).toCaseFolded());
        clave.Datos = plegadas.back().constData();
        clave.Largo = plegadas.back().size();
        h = HashTexto(clave.Datos, clave.Largo, unidades);
    }
    clave.Hash = Mezclar(h);
    return clave;
}

// The numbers of the chosen fields' values of a row, as one key.
struct ClaveTupla {
    Tupla Valores{};
    std::size_t Hash = 0;

    void Calcular() {
        std::uint64_t h = 1469598103934665603ULL;
        for (const int v : Valores)
            h = (h ^ static_cast<std::uint32_t>(v)) * 1099511628211ULL;
        Hash = Mezclar(h);
    }
    bool operator==(const ClaveTupla& otra) const {
        return Hash == otra.Hash && Valores == otra.Valores;
    }
};

// Numbers distinct keys in the order first met, in an open-addressing table
// sized once for every key it may get (one per right row), so it never grows.
template <typename ClaveT> class Numeracion {
public:
    Numeracion() = default;
    explicit Numeracion(int previstas) {
        std::size_t capacidad = 16;
        while (capacidad < 2 * static_cast<std::size_t>(previstas))
            capacidad *= 2;
        mascara_ = capacidad - 1;
        ranuras_.assign(capacidad, -1);
        claves_.reserve(previstas);
    }

    // The key's number; a new number when unseen and `agregar`, else -1.
    int Numero(const ClaveT& clave, bool agregar) {
        std::size_t p = clave.Hash & mascara_;
        for (int n = ranuras_[p]; n >= 0; n = ranuras_[p]) {
            if (claves_[n] == clave)
                return n;
            p = (p + 1) & mascara_;
        }
        if (!agregar)
            return -1;
        const int nuevo = static_cast<int>(claves_.size());
        ranuras_[p] = nuevo;
        claves_.push_back(clave);
        return nuevo;
    }
    int Cantidad() const { return static_cast<int>(claves_.size()); }

private:
    std::size_t mascara_ = 0;
    std::vector<int> ranuras_;
    std::vector<ClaveT> claves_;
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
    return QStringView(a)
               .left(LargoSinBlancos(a))
               .compare(QStringView(b).left(LargoSinBlancos(b)), Qt::CaseInsensitive) == 0;
}

ComparadorListas::ComparadorListas(ListaConciliacion& izquierda, ListaConciliacion& derecha,
                                   const Campos& campos)
    : izquierda_(izquierda), derecha_(derecha), campos_(campos) {
    for (int c = 0; c < CantidadCampos; ++c)
        if (campos_[c])
            elegidos_.push_back(c);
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
    std::array<int, CantidadCampos> celdas{};
    std::array<Numeracion<Clave>, CantidadCampos> valores;
    for (const int campo : elegidos_) {
        celdas[campo] = CeldaDelCampo(campo);
        valores[campo] = Numeracion<Clave>(nDerecha);
    }
    // The characters the right rows' keys point at: folded copies, and every
    // first cell of a value held, so that nothing done to the lists while the
    // run yields can pull them away.
    std::vector<QString> retenidas;
    Numeracion<ClaveTupla> tuplas(nDerecha);
    Indice completas;
    std::vector<Indice> porCampo(CantidadCampos);
    {
        std::vector<std::vector<int>> valorDe(CantidadCampos);
        std::vector<int> tuplaDe(nDerecha);
        for (const int campo : elegidos_)
            valorDe[campo].resize(nDerecha);
        for (int j = 0; j < nDerecha; ++j) {
            const FilaConciliacion& fila = derecha_.Filas[j];
            ClaveTupla tupla;
            for (const int campo : elegidos_) {
                const QString& celda = fila.Celdas[celdas[campo]];
                Numeracion<Clave>& conocidos = valores[campo];
                const int antes = conocidos.Cantidad();
                const int valor = conocidos.Numero(ClaveDe(campo, celda, retenidas), true);
                if (valor == antes && campo != 4)
                    retenidas.push_back(celda);
                tupla.Valores[campo] = valorDe[campo][j] = valor;
            }
            tupla.Calcular();
            tuplaDe[j] = tuplas.Numero(tupla, true);
        }
        Indexar(completas, tuplaDe, tuplas.Cantidad());
        for (const int campo : elegidos_)
            Indexar(porCampo[campo], valorDe[campo], valores[campo].Cantidad());
    }

    std::vector<QString> plegadasIzquierda;
    const int nIzquierda = static_cast<int>(izquierda_.Filas.size());
    for (int i = 0; i < nIzquierda; ++i) {
        if (cancelado(i))
            return false;
        const FilaConciliacion& fila = izquierda_.Filas[i];
        if (fila.Marcada)
            continue;
        plegadasIzquierda.clear();
        ClaveTupla tupla;
        bool completa = true;
        for (const int campo : elegidos_) {
            tupla.Valores[campo] = valores[campo].Numero(
                ClaveDe(campo, fila.Celdas[celdas[campo]], plegadasIzquierda), false);
            completa = completa && tupla.Valores[campo] >= 0;
        }
        int encontrada = -1;
        if (completa) {
            tupla.Calcular();
            const auto [desde, fin] = completas.Rango(tuplas.Numero(tupla, false));
            const int viva = PrimeraViva(completas, desde, fin);
            if (viva < fin)
                encontrada = completas.Filas[viva];
        }
        const int limite = encontrada < 0 ? nDerecha : encontrada;
        bool roja = false;
        for (const int campo : elegidos_) {
            Indice& indice = porCampo[campo];
            const auto [primera, sentinela] = indice.Rango(tupla.Valores[campo]);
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
