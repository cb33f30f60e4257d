/*
 * Runs the column chooser over the public string members that the grid fills and reads back.
 * Cargar parses gCamposSel and gCampos into the list: chosen columns first and selected, then the
 * rest. Subir and Bajar move the current item one place while keeping its selection. Aplicar
 * writes the chosen names, their list positions and the full order back into the members and
 * accepts. Cerrar marks Cancelar and rejects. Cargar must run after the members are set and before
 * the dialog is shown.
 */
#include "FrmCampos.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Wraps a name as the grid writes it, so "Total" becomes "[Total]".
QString Corchetes(const QString& nombre) {
    return QLatin1Char('[') + nombre + QLatin1Char(']');
}

} // namespace

FrmCampos::FrmCampos(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmCampos"));
    setWindowTitle(QStringLiteral("Seleccionar Columnas"));
    setModal(true);
    auto* columna = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Seleccionar Columnas"), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    auto* ayuda = new QLabel(QStringLiteral("Control o Mayúscula para selección Múltiple"), this);
    ayuda->setObjectName(QStringLiteral("lblAyuda"));
    lstCampos_ = new QListWidget(this);
    lstCampos_->setObjectName(QStringLiteral("LstCampos"));
    lstCampos_->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto imagen = [this](const char* nombre, const char* ayudaBoton, QStyle::StandardPixmap icono) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(QString::fromUtf8(ayudaBoton));
        b->setIcon(style()->standardIcon(icono));
        b->setAutoRaise(true);
        return b;
    };
    QToolButton* subir = imagen("ImgSubir", "Subir", QStyle::SP_ArrowUp);
    QToolButton* bajar = imagen("ImgBajar", "Bajar", QStyle::SP_ArrowDown);
    QToolButton* cancelar = imagen("ImgCancelar", "Cerrar", QStyle::SP_DialogCloseButton);
    cancelar->setText(QStringLiteral("Cerrar"));
    // Held down, the arrows keep moving the item every 100 milliseconds.
    for (QToolButton* b : {subir, bajar}) {
        b->setAutoRepeat(true);
        b->setAutoRepeatDelay(100);
        b->setAutoRepeatInterval(100);
    }
    // The small box between the arrows appears only while an arrow is held down, showing that a
    // move is in progress.
    shape_ = new QFrame(this);
    shape_->setObjectName(QStringLiteral("Shape1"));
    shape_->setFrameShape(QFrame::Box);
    shape_->setFixedSize(6, 6);
    shape_->setVisible(false);
    for (QToolButton* b : {subir, bajar}) {
        connect(b, &QToolButton::pressed, shape_, [this] { shape_->setVisible(true); });
        connect(b, &QToolButton::released, shape_, [this] { shape_->setVisible(false); });
    }
    connect(subir, &QToolButton::clicked, this, &FrmCampos::Subir);
    connect(bajar, &QToolButton::clicked, this, &FrmCampos::Bajar);
    connect(cancelar, &QToolButton::clicked, this, &FrmCampos::Cerrar);

    auto* aplicar = new QPushButton(QStringLiteral("&Aplicar Seleccón"), this);
    aplicar->setObjectName(QStringLiteral("cmdAplicar"));
    auto* todos = new QPushButton(QStringLiteral("&Todas"), this);
    todos->setObjectName(QStringLiteral("cmdTodos"));
    connect(aplicar, &QPushButton::clicked, this, &FrmCampos::Aplicar);
    connect(todos, &QPushButton::clicked, this, &FrmCampos::Todas);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(titulo, 1);
    arriba->addWidget(cancelar);
    auto* flechas = new QVBoxLayout;
    flechas->addStretch(1);
    flechas->addWidget(subir);
    flechas->addWidget(shape_);
    flechas->addWidget(bajar);
    flechas->addStretch(1);
    auto* centro = new QHBoxLayout;
    centro->addWidget(lstCampos_, 1);
    centro->addLayout(flechas);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(aplicar);
    abajo->addWidget(todos);
    columna->addLayout(arriba);
    columna->addWidget(ayuda);
    columna->addLayout(centro, 1);
    columna->addLayout(abajo);
}

QStringList FrmCampos::Nombres(const QString& lista, QChar separador) const {
    QStringList nombres;
    // Both list formats go through here: "|[A]|[B]|" split on '|' and "[A], [B]" split on ','.
    // Brackets are removed and blanks trimmed, giving "A" and "B" in either case.
    for (QString parte : lista.split(separador, Qt::SkipEmptyParts)) {
        parte.remove(QLatin1Char('['));
        parte.remove(QLatin1Char(']'));
        parte = parte.trimmed();
        // Empty parts and the key column (compared ignoring case) are dropped, so the key column
        // never appears in the list.
        if (parte.isEmpty() || parte.compare(gClave, Qt::CaseInsensitive) == 0)
            continue;
        nombres << parte;
    }
    return nombres;
}

void FrmCampos::Cargar() {
    lstCampos_->clear();
    const QStringList elegidos = Nombres(gCamposSel, QLatin1Char(','));
    // Chosen columns come first, in gCamposSel order, already selected.
    for (const QString& nombre : elegidos) {
        auto* item = new QListWidgetItem(nombre, lstCampos_);
        item->setSelected(true);
    }
    for (const QString& nombre : Nombres(gCampos, QLatin1Char('|'))) {
        // Columns not chosen follow in gCampos order; the comparison ignores case, so "a" in
        // gCamposSel hides "A" from gCampos.
        if (!elegidos.contains(nombre, Qt::CaseInsensitive))
            new QListWidgetItem(nombre, lstCampos_);
    }
    if (lstCampos_->count() > 0)
        lstCampos_->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void FrmCampos::Mover(int paso) {
    const int actual = lstCampos_->currentRow();
    const int destino = actual + paso;
    // Nothing moves when there is no current row or the move would leave the list, so holding
    // Subir on the first row does nothing.
    if (actual < 0 || destino < 0 || destino >= lstCampos_->count())
        return;
    QListWidgetItem* item = lstCampos_->takeItem(actual);
    // Selection is read before the item is reinserted and restored afterwards, so a chosen column
    // stays chosen as it moves.
    const bool elegido = item->isSelected();
    lstCampos_->insertItem(destino, item);
    item->setSelected(elegido);
    lstCampos_->setCurrentRow(destino, QItemSelectionModel::NoUpdate);
}

void FrmCampos::Subir() {
    Mover(-1);
}
void FrmCampos::Bajar() {
    Mover(1);
}

void FrmCampos::Aplicar() {
    QStringList elegidos;
    QStringList posiciones;
    QStringList todos;
    for (int i = 0; i < lstCampos_->count(); ++i) {
        const QListWidgetItem* item = lstCampos_->item(i);
        todos << Corchetes(item->text());
        if (!item->isSelected())
            continue;
        elegidos << Corchetes(item->text());
        // Positions are 0-based list rows. With A and C selected out of A, B, C, the result is
        // gCamposSel "[A], [C]", gOrdinalSel "|0|2" and gCamposOrden "[A], [B], [C]".
        posiciones << QString::number(i);
    }
    gCamposSel = elegidos.join(QStringLiteral(", "));
    gOrdinalSel =
        posiciones.isEmpty() ? QString() : QLatin1Char('|') + posiciones.join(QLatin1Char('|'));
    gCamposOrden = todos.join(QStringLiteral(", "));
    // Cancelar becomes false even when no column is selected; gCamposSel is then empty.
    Cancelar = false;
    accept();
}

void FrmCampos::Todas() {
    lstCampos_->selectAll();
    // Selecting every item first makes Aplicar report every column as chosen, in the current list
    // order.
    Aplicar();
}

void FrmCampos::Cerrar() {
    Cancelar = true;
    reject();
}
