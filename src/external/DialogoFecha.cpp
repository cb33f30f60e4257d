/*
 * Builds the date picker: a grid calendar showing the given date, or today when that date is
 * invalid, above buttons captioned Aceptar and Cancelar. Accepting closes the dialog, and
 * FechaElegida then reads the calendar's current selection.
 */
#include "DialogoFecha.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

DialogoFecha::DialogoFecha(const QDate& inicial, QWidget* padre)
    : QDialog(padre), calendario_(new QCalendarWidget(this)) {
    setObjectName(QStringLiteral("frmFecha"));
    setWindowTitle(QStringLiteral("Fecha"));
    calendario_->setObjectName(QStringLiteral("calFecha"));
    calendario_->setGridVisible(true);
    // Month and day names in Spanish, like every other text, whatever the
    // workstation's language; only the picker: numbers keep their format.
    calendario_->setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    calendario_->setSelectedDate(inicial.isValid() ? inicial : QDate::currentDate());

    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));

    auto* disposicion = new QVBoxLayout(this);
    disposicion->addWidget(calendario_);
    disposicion->addWidget(botones);
    // activated fires on Enter or a double click in the calendar, so either one accepts without
    // the button.
    connect(calendario_, &QCalendarWidget::activated, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Focus starts on the calendar so the arrow keys move the day at once.
    calendario_->setFocus();
}

QDate DialogoFecha::FechaElegida() const {
    return calendario_->selectedDate();
}
