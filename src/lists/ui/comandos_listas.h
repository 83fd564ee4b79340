#pragma once

namespace nbx {

// The document lists of the main window (shipping documents, invoices, consumption processes,
// homologated tariff lines) and the built-in commands of their list windows.
void RegistrarComandosListas();

// The four lists, as the main window's commands open them.
void AbrirListadoDocumentos();
void AbrirListadoFacturas();
void AbrirProcesosConsumo();
void AbrirPartidasHomologadas();

} // namespace nbx
