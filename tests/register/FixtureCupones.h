#pragma once
// A small register of movements on a fresh database: editable, reconciled,
// marked by hand and received rows, two of them with accounting entries.

#include "SesionDePrueba.h"

struct RegistroDePrueba : SesionDePrueba {
    RegistroDePrueba() {
        const bool cargado =
            base.Cargar(
                QStringLiteral("V_MV_TARJETAS"),
                QStringLiteral("ID|CUENTA|FECHAHORA|NROSOCIO|NROCUPON|CUOTAS|IMPORTE|UNEGOCIO|TIPO|"
                               "AST_TC|AST_IDCOMPROBANTE|CONCILIACION|Recepcion\n"
                               "1|1010|01/03/2024 10:00|4500|11|1|100.50|1|RTA|NULL|NULL|0|0\n"
                               "2|1010|02/03/2024 11:00|4501|12|1|200|1|RTA|FAC|000100000012A|NULL|"
                               "NULL\n"
                               "3|1020|03/03/2024 12:00|4502|13|3|300|2|RTA|NULL|NULL|1|0\n"
                               "4|1020|04/03/2024 09:00|4503|14|1|400|2|COBR|NULL|NULL|2|0\n"
                               "5|1010|05/03/2024 23:30|4504|15|1|50|1|RTA|NULL|NULL|0|7\n"
                               "6|1030|06/03/2024 08:00|4505|16|1|60.25|1|COBR|FAC|0001000000"
                               "99B|0|0")) &&
            base.Cargar(QStringLiteral("MA_CUENTAS"),
                        QStringLiteral("Codigo|CodigoOpcional|Descripcion|MedioDePago\n"
                                       "1010|V|Visa|TJ\n1020|M|Master|TJ\n1030|N|Naranja|TJ"));
        Q_ASSERT(cargado);
        // Units are stored right-aligned to four characters.
        Sql("UPDATE V_MV_TARJETAS SET UNEGOCIO = '   ' || UNEGOCIO");
        // Voucher references are texts of digits: written as such.
        Sql("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, DETALLE) VALUES "
            "('FAC', '0001', '00000012', 'A', 'del cupon 2'), "
            "('FAC', '0001', '00000099', 'B', 'del cupon 6'), "
            "(NULL, NULL, NULL, NULL, 'sin referencia'), ('', '', '', '', 'referencia vacia')");
    }
    // Straight to the database, past the program's translation: test set-up
    // only. The statements are plain enough for both engines' own dialects.
    void Sql(const char* sentencia) {
        base.Nativo(QString::fromUtf8(sentencia), QString::fromUtf8(sentencia));
    }
    int Filas(const QString& condicion) {
        return base.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS WHERE ") + condicion)
            .toInt();
    }
};
