/*
 * Defines the code and description pair and the constant tables built from it, which are plain
 * data with no lookup of their own. Codes are kept as text, so the leading zero of "01" is part of
 * the code and a search for "1" would not find it. Being inline constexpr, the tables can be
 * included in many units and still be one object each.
 */
#pragma once

#include <string_view>

// Codes of the government returns and their descriptions. The portal's choice lists and the database functions that
// name a code both read these tables, so the two cannot drift apart.
struct TCodigoGfip
{
    // Has to stay the first member: the tables fill the pair by position, and descCategoriaESocial
    // unpacks it by position too. Swapping the two would still compile, but codes would then be
    // compared with descriptions.
    std::string_view codigo;
    // A view, not a copy: a row must be built from a literal or other text that outlives it.
    std::string_view descricao;
};

// Employment bonds.
inline constexpr TCodigoGfip codigosVinculo[] = {
    {"10", "Trabalhador urbano vinculado a pessoa jurídica"},
    {"15", "Trabalhador urbano vinculado a pessoa física"},
    {"20", "Trabalhador rural vinculado a pessoa jurídica"},
    {"25", "Trabalhador rural vinculado a pessoa física"},
    {"30", "Servidor regido pelo Regime Jurídico Único (federal, estadual e municipal) e militar, vinculado a "
           "Regime Próprio de Previdência"},
    {"31", "Servidor regido regime jurídico único e militar previdência social"},
    {"35", "Servidor público não-efetivo (demíssivel não regido pela CLT)"},
    {"40", "Trabalhador avulso devido FGTS, lei 5.480 10/08/68"},
    {"50", "Trabalhador temporário, lei 6.019 de 03/01/74"},
    {"55", "Aprendiz contratado nos termos do artigo 428 da CLT"},
    {"60", "Trabalhador urbano vinculado a pessoa jurídica prazo determinado/obra"},
    {"65", "Trabalhador urbano vinculado a pessoa física prazo determinado/obra"},
    {"70", "Trabalhador rural vinculado a pessoa jurídica prazo determinado/obra"},
    {"75", "Trabalhador rural vinculado a pessoa física prazo determinado/obra"},
    {"90", "Contrato de trabalho por prazo determinado, lei 9.601"},
    {"95", "Contrato de trabalho por prazo determinado, lei 8.745"},
    {"96", "Contrato de trabalho por prazo determinado, regido por lei estadual"},
    {"97", "Contrato de trabalho por prazo determinado, regido por lei municipal"},
};

// Exposure to harmful agents; a blank code stands for the worker never exposed.
inline constexpr std::string_view OCORRENCIA_NUNCA_EXPOSTO = "Trabalhador nunca esteve exposto a agente nocivo";
// The blank code has no row here, so a search finds nothing for it and its text has to come from
// the constant above. The codes run in two parallel halves, "01" to "04" for one bond and "05" to
// "08" for several: "02" and "06" both mean 15 years.
inline constexpr TCodigoGfip codigosOcorrencia[] = {
    {"01", "Não exposto a agente nocivo (um vínculo empregatício)"},
    {"02", "Exposto a agente nocivo (aposentadoria especial, 15 anos, um vínculo)"},
    {"03", "Exposto a agente nocivo (aposentadoria especial, 20 anos, um vínculo)"},
    {"04", "Exposto a agente nocivo (aposentadoria especial, 25 anos, um vínculo)"},
    {"05", "Não exposto a agente nocivo (mais de um vínculo empregatício)"},
    {"06", "Exposto a agente nocivo (aposentadoria especial, 15 anos, mais de um vínculo)"},
    {"07", "Exposto a agente nocivo (aposentadoria especial, 20 anos, mais de um vínculo)"},
    {"08", "Exposto a agente nocivo (aposentadoria especial, 25 anos, mais de um vínculo)"},
};
