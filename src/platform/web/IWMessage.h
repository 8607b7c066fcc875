#pragma once
// The script line that shows an alert of the system in the page script's titled dialog (files/js/qx.js); an empty
// title lets the dialog say "Atenção".
#include <string>
#include <string_view>

std::string MessageScript(std::string_view message, std::string_view title);
