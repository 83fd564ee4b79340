#pragma once

#include "catalog/ui/frm_partida_importador.h"

namespace nbx {

// "Partida por Proveedor": the tariff line window for a supplier. Its row always records the
// picture's extension, and a removed picture's file is deleted after the save.
class TfrmPartidaxProveedor : public TfrmPartidaxImportador
{
    Q_OBJECT

public:
    explicit TfrmPartidaxProveedor(QWidget *parent = nullptr)
        : TfrmPartidaxImportador(DuenioPartida::Proveedor, parent)
    {
    }
};

} // namespace nbx
