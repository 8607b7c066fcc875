#pragma once
// What the mirror's print hands its templates (standard and punch-list layouts), registered at start-up so that a
// mirror template can be checked before it is stored.
void registrarVinculosPonto();
