#pragma once
// The date picker: a month calendar in a small modal dialog. Enter or a
// double click takes the selected day; Esc leaves without a date.

#include <QDate>
#include <QDialog>

class QCalendarWidget;

class DialogoFecha : public QDialog {
    Q_OBJECT

public:
    explicit DialogoFecha(const QDate& inicial, QWidget* padre = nullptr);

    QDate FechaElegida() const;

private:
    QCalendarWidget* calendario_;
};
