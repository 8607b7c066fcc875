#pragma once
// Helpers the pages of every part of the portal share: the page head and style sheets, links and grid columns made at
// run time, typed dates, the time-clock grid's optional columns, the manager's team lists and small badges.
#include <string>
#include <vector>

class TIWAppForm;

// The head lines every page carries besides what its master template loads.
void setExtraHeaderPadrao(std::vector<std::string>& extraHeader);
// Links a page style sheet of files/kv9/css/ and, when the installation put one of the same name in its "custom/"
// folder, that one after it so that it overrides the first.
void addCssExtraHeader(TIWAppForm* form, const std::string& nomeArquivoCss);
