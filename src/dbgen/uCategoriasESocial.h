/*
 * Turns an eSocial category code into its Portuguese text by walking a constant table from the
 * top. The rows reuse TCodigoGfip, whose views point at string literals, so the table owns nothing
 * and stays valid for the whole run. Codes are text, not numbers, and must match character for
 * character. The rows stand in ascending order for the reader's sake only: the search does not
 * depend on it, and a new category needs just a new row. The result is a separate string that the
 * caller owns.
 */
#pragma once

#include "uCodigosGfip.h"

#include <string>
#include <string_view>

// The eSocial worker categories and their texts. The database function that names a person's category and the report
// function that prints it both read this table, so a payslip and a query never name a category differently.
inline constexpr TCodigoGfip categoriasESocial[] = {
    {"101", "Empregado - Geral, inclusive o empregado público da administração direta ou indireta contratado pela "
            "CLT"},
    {"102", "Empregado - Trabalhador Rural por Pequeno Prazo da Lei 11.718/2008"},
    {"103", "Empregado - Aprendiz"},
    {"104", "Empregado - Doméstico"},
    {"105", "Empregado - contrato a termo firmado nos termos da Lei 9601/98"},
    {"106", "Trabalhador Temporário - contrato nos termos da Lei 6.019/74"},
    {"111", "Empregado - contrato de trabalho intermitente"},
    {"201", "Trabalhador Avulso Portuário"},
    {"202", "Trabalhador Avulso Não Portuário"},
    {"301", "Servidor Público Titular de Cargo Efetivo, Magistrado, Ministro de Tribunal de Contas, Conselheiro de "
            "Tribunal de Contas e Membro do Ministério Público"},
    {"302", "Servidor Público Ocupante de Cargo exclusivo em comissão"},
    {"303", "Agente Político"},
    {"305", "Servidor Público indicado para conselho ou órgão deliberativo, na condição de representante do governo, "
            "órgão ou entidade da administração pública"},
    {"306", "Servidor Público Temporário, sujeito a regime administrativo especial definido em lei própria"},
    {"307", "Militar efetivo"},
    {"308", "Conscrito"},
    {"309", "Agente Público - Outros"},
    {"401", "Dirigente Sindical - informação prestada pelo Sindicato"},
    {"410", "Trabalhador cedido - informação prestada pelo Cessionário"},
    {"701", "Contribuinte individual - Autônomo em geral, exceto se enquadrado em uma das demais categorias de "
            "contribuinte individual"},
    {"711", "Contribuinte individual - Transportador autônomo de passageiros"},
    {"712", "Contribuinte individual - Transportador autônomo de carga"},
    {"721", "Contribuinte individual - Diretor não empregado, com FGTS"},
    {"722", "Contribuinte individual - Diretor não empregado, sem FGTS"},
    {"723", "Contribuinte individual - empresários, sócios e membro de conselho de administração ou fiscal"},
    {"731", "Contribuinte individual - Cooperado que presta serviços por intermédio de Cooperativa de Trabalho"},
    {"734", "Contribuinte individual - Transportador Cooperado que presta serviços por intermédio de cooperativa de "
            "trabalho"},
    {"738", "Contribuinte individual - Cooperado filiado a Cooperativa de Produção"},
    {"741", "Contribuinte individual - Microempreendedor Individual"},
    {"751", "Contribuinte individual - magistrado classista temporário da Justiça do Trabalho ou da Justiça Eleitoral "
            "que seja aposentado de qualquer regime previdenciário"},
    {"761", "Contribuinte individual - Associado eleito para direção de Cooperativa, associação ou entidade de classe "
            "de qualquer natureza ou finalidade, bem como o síndico ou administrador"},
    {"771", "Contribuinte individual - Membro de conselho tutelar, nos termos da Lei nº 8.069, de 13 de julho de 1990"},
    {"781", "Ministro de confissão religiosa ou membro de vida consagrada, de congregação ou de ordem religiosa"},
    {"901", "Estagiário"},
    {"902", "Médico Residente"},
    {"903", "Bolsista, nos termos da lei 8958/1994"},
    {"904", "Participante de curso de formação, como etapa de concurso público, sem vínculo de emprego/estatutário"},
    {"905", "Atleta não profissional em formação que receba bolsa"},
};

// The text of the category of that exact code; empty for any other.
inline std::string descCategoriaESocial(std::string_view codigo)
{
    // The first equal code wins, so a second row with the same code would never be reached. For
    // "103" the loop passes "101" and "102" and returns "Empregado - Aprendiz" from the third row.
    // Length counts in the comparison: "103 " with a trailing blank or "0103" matches nothing, so
    // a code taken from a padded column has to be trimmed before the call.
    for (const auto& [c, texto] : categoriasESocial)
        if (c == codigo)
            return std::string(texto);
    // Reached for an empty code and for gaps in the numbering, such as "304". No error is raised;
    // since every row has a text, an empty result always means that the code is not in the table.
    return {};
}
