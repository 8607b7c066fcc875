/*
 * Replaces the tags of a template text with values of a data set's current record or with system
 * values. getTexto runs resolver twice; each run collects the tags with putTags, splits them into
 * table and column, and asks getValorCampo for the value. That method looks for a data set field
 * first and turns to valorSistema only when there is none. The alias, blank-value and value-map
 * lists are borrowed pointers, so their owner must keep them alive while texts are resolved.
 */
#include "uTagsModeloEmail.h"

#include "Formatacao.h"
#include "Texto.h"
#include "funcoes.h"
#include "uContextoPortal.h"
#include "uEncrypt.h"

#include <algorithm>
#include <cstdio>

namespace
{
// The competence tags show the requesting session's payroll competence; a month of 0 means there is none.
struct TCompetenciaEmail
{
    int ano = 0;
    int mes = 0;
};

TCompetenciaEmail competenciaAtual()
{
    // Passing true lets the session create its payroll competence on first use, so resolving a tag
    // can have that side effect.
    const ICompetencia* competencia = contextoPortal().getCompetenciaFolha(true);
    return competencia ? TCompetenciaEmail{competencia->getAno(), competencia->getMes()} : TCompetenciaEmail{};
}

// Columns that hold a text scrambled by the system's scrambler; the password reminder shows them in clear.
bool colunaEmbaralhada(const std::string& coluna)
{
    return SameText(coluna, "portal_senha") || SameText(coluna, "senha");
}

bool tipoHora(TFieldType t)
{
    return t == TFieldType::ftTime || t == TFieldType::ftDateTime;
}
} // namespace

TTagsModeloEmail::TTagsModeloEmail(std::function<TDateTime()> relogio) : fRelogio(std::move(relogio)) {}

std::vector<std::string> TTagsModeloEmail::putTags(const std::string& texto)
{
    std::vector<std::string> tags;
    std::size_t abre = std::string::npos;
    for (std::size_t i = 0; i < texto.size(); ++i)
    {
        // A later "<" restarts the tag: "a < b <nome>" yields only "nome".
        if (texto[i] == '<')
            abre = i;
        else if (texto[i] == '>' && abre != std::string::npos)
        {
            std::string tag = texto.substr(abre + 1, i - abre - 1);
            if (std::find(tags.begin(), tags.end(), tag) == tags.end())
                tags.push_back(std::move(tag));
            abre = std::string::npos;
        }
    }
    return tags;
}

std::string TTagsModeloEmail::getTexto(const std::string& textoTag, TDataSet& dataset)
{
    return resolver(resolver(textoTag, dataset), dataset);
}

std::string TTagsModeloEmail::resolver(const std::string& texto, TDataSet& dataset)
{
    std::string r = texto;
    // The tags come from the text as it was on entry, while the replacements pile up in r; tags
    // brought in by a value wait for the next run.
    for (const auto& tag : putTags(texto))
    {
        const auto ponto = tag.find('.');
        const std::string tabela = ponto == std::string::npos ? "" : LowerCase(tag.substr(0, ponto));
        const std::string campo = LowerCase(ponto == std::string::npos ? tag : tag.substr(ponto + 1));
        const std::string alias = getDescricao(tabela, listaAlias);
        const std::string nullDefault = listaTratarNull ? getDescricao(tabela, listaTratarNull) : "";
        std::string valor;
        // An unknown tag is left in place, which is how markup survives. Each replacement also
        // trims the whole text, not just the value.
        if (getValorCampo(dataset, alias, nullDefault, valor, campo))
            r = Trim(StringReplace(r, "<" + tag + ">", valor, rfReplaceAll));
    }
    return r;
}

bool TTagsModeloEmail::getValorCampo(TDataSet& dataset, const std::string& alias, const std::string& nullDefault,
                                     std::string& Valor, const std::string& campo)
{
    Valor.clear();
    // The cut applies to alias and column together, so a 4-character alias leaves 26 characters
    // for the column name.
    const std::string nomeCampo = Copy(alias + campo, 1, 30);
    bool encontrou = false;
    if (TField* f = dataset.FindField(nomeCampo))
    {
        const TDateTime dt = tipoHora(f->DataType()) && !f->IsNull() ? f->AsDateTime() : TDateTime(0);
        // A value with a time but no date part is shown as hours and minutes; midnight without a
        // date counts as no time and takes the AsString path.
        if (tipoHora(f->DataType()) && DateOf(dt).value() == 0 && TimeOf(dt).value() != 0)
            Valor = FormatDateTime("hh:nn", dt);
        else
            Valor = f->AsString();
        // Maps are matched by the full field name, alias included, whereas the scrambled columns
        // below are recognised by the bare column name.
        for (const auto& mapa : tagsValores)
            if (SameText(mapa.tag, nomeCampo))
            {
                Valor = getDescricao(Valor, mapa.valores);
                break;
            }
        if (colunaEmbaralhada(campo) && !Valor.empty())
            Valor = AnsiParaUtf8(Descriptografar(Utf8ParaAnsi(Valor), getChaveCripto()));
        encontrou = true;
    }
    else if (auto v = valorSistema(nomeCampo))
    {
        Valor = *v;
        encontrou = true;
    }
    // Blank covers null, empty and spaces-only values, and is tested after mapping and
    // unscrambling.
    if (Trim(Valor).empty())
        Valor = nullDefault;
    return encontrou;
}

std::optional<std::string> TTagsModeloEmail::valorSistema(const std::string& nome)
{
    if (SameText(nome, "dataAtual") || SameText(nome, "horaAtual"))
    {
        const TDateTime agora = fRelogio ? fRelogio() : Now();
        return FormatDateTime(SameText(nome, "dataAtual") ? "dd/mm/yyyy" : "hh:nn", agora);
    }
    if (SameText(nome, "anoCompetencia"))
        return std::to_string(competenciaAtual().ano);
    if (SameText(nome, "mesCompetenciaNumero"))
    {
        // Two digits with a leading zero: month 3 becomes "03", and no competence gives "00".
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d", competenciaAtual().mes);
        return std::string(buf);
    }
    if (SameText(nome, "mesCompetenciaExtenso"))
        return nomeMes(competenciaAtual().mes);
    return std::nullopt;
}
