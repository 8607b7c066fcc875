#pragma once
// Display masks shared by the pages: salaries and department codes.
#include <string>
#include <string_view>

// Thousands separators, at least one integer digit, two to four decimals.
inline constexpr std::string_view MASK_REMUNERACAO_SEM_MOEDA = "###,###,##0.00##";
// The currency symbol, a blank, then the salary mask. The symbol is the portal's fixed Brazilian one.
inline constexpr std::string_view MASK_REMUNERACAO = "R$ ###,###,##0.00##";

// The edit mask of department codes: the division layout, ";0;" (the code holds no separators) and a blank for
// unfilled positions. Empty until the installation's mask is loaded; replaced as a whole, read by every request.
std::string MASK_DEPARTAMENTO();
void setMascaraDepartamento(std::string mascara);

// Four divisions of 3, 3, 3 and 4 digits: the mask when the installation has none.
inline constexpr std::string_view MASCARA_DEPARTAMENTO_PADRAO = "999\\.999\\.999\\.9999;0; ";
// The edit mask for a mask as the installation stores it (divisions of "9" separated by "."): "99.99.999" gives
// "99\.99\.999;0; ".
std::string montarMascaraDepartamento(std::string_view mascaraConfigurada);
