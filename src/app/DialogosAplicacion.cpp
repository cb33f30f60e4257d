/*
 * Shows the access dialog filled with the caller's current data. Only when the dialog reports
 * Aceptar are the five values copied back into datos and true returned. Otherwise datos is left as
 * it was.
 */
#include "DialogosAplicacion.h"

#include <QComboBox>
#include <QLineEdit>

#include "frmAcceso.h"

bool DialogosAplicacion::PedirDatosAcceso(DatosAcceso& datos) {
    frmAcceso dialogo;
    dialogo.TxtDbName->setText(datos.BaseDatos);
    dialogo.TxtServidor->setText(datos.Servidor);
    dialogo.TxtUserId->setText(datos.Usuario);
    dialogo.TxtUserPassword->setText(datos.Contrasena);
    // Plataforma is used directly as the combo box index.
    dialogo.CboPlataformaDB->setCurrentIndex(datos.Plataforma);
    dialogo.exec();
    if (!dialogo.Aceptar)
        return false;
    datos.BaseDatos = dialogo.TxtDbName->text();
    datos.Servidor = dialogo.TxtServidor->text();
    datos.Usuario = dialogo.TxtUserId->text();
    datos.Contrasena = dialogo.TxtUserPassword->text();
    datos.Plataforma = dialogo.CboPlataformaDB->currentIndex();
    return true;
}
