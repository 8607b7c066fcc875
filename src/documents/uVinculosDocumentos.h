#pragma once
// What each payroll document hands its template, registered at start-up so templates are checked before they are
// stored.
void registrarVinculosDocumentos();
