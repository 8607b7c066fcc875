#pragma once
// The demo company's time clock brought to life after the load: each of its periods calculated by a collective run,
// then one justification launched by a manager on a member's late day, so that the mirror pages open on calculated
// days. Run again, it calculates the periods anew up to yesterday (the portal calculates no punch: this brings the
// punches made on it since into the mirrors) and launches no other justification. Needs the server's start-up in the
// process (TServidorSemWeb) on the schema the demo was loaded into.
#include "DateTime.h"

#include <iosfwd>
#include <string>

struct TResultadoPontoDemo
{
    int periodos = 0; // collective runs made, one per month
    int pessoas = 0;  // people calculated, over every run
    bool justificou = false;
};

// Prints each run's progress to `saida`, redrawn on one line when it is a terminal. A run that fails, or a launch that
// is refused, raises EBaseException.
TResultadoPontoDemo calcularPontoDemo(std::ostream& saida, bool terminal = false);
