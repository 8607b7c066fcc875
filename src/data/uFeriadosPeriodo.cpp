/*
 * Loads the holidays of a period into a map by date and answers whether one applies to a state,
 * municipality and union. The constructor turns rows into dated TFeriado objects, repeating a row
 * without a year for the years of the period, and chains those that share a date. isFeriado then
 * works in memory alone, so the working-day functions load one window and step through days until
 * no holiday applies.
 */
#include "uFeriadosPeriodo.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "QueryBuilder.h"
#include "Util.h"

#include <cmath>
#include <cstdio>

namespace
{
// Zero padding gives one fixed form per date, so storing and looking up agree: 5 March 2024 is
// "20240305".
std::string chaveData(int ano, int mes, int dia)
{
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.4d%.2d%.2d", ano, mes, dia);
    return texto;
}

std::string chaveData(TDateTime data)
{
    int ano = 0, mes = 0, dia = 0;
    DecodeDate(data, ano, mes, dia);
    return chaveData(ano, mes, dia);
}
} // namespace

TFeriadosPeriodo::TFeriadosPeriodo(TDateTime dataInicio, TDateTime dataFim, TADOConnection* conexao)
    : fDataInicio(DateOf(dataInicio)), fDataFim(DateOf(dataFim))
{
    std::unique_ptr<TExADOQuery> consulta;
    {
        TQueryBuilder builder("tabela_feriados", "", true);
        if (conexao)
            builder.setConexaoInterna(conexao);
        builder.setFields("id, nome, dia, mes, ano, codMunicipio, uf, idSindicato");
        // The filter works on whole years: for 10 November 2023 to 5 February 2024 it admits dated
        // rows from anywhere in 2023 and 2024.
        builder.addWhere("ano is null or ( ano >= :P0 and ano <= :P1 )");
        builder.setOrderBy("mes, dia");
        builder.setParameter(0, Variant(int64_t{YearOf(fDataInicio)}), TFieldType::ftInteger);
        builder.setParameter(1, Variant(int64_t{YearOf(fDataFim)}), TFieldType::ftInteger);
        consulta = builder.CreateQuery(true);
    }
    const TField& fldId = consulta->FieldByName("id");
    const TField& fldNome = consulta->FieldByName("nome");
    const TField& fldDia = consulta->FieldByName("dia");
    const TField& fldMes = consulta->FieldByName("mes");
    const TField& fldAno = consulta->FieldByName("ano");
    const TField& fldUf = consulta->FieldByName("uf");
    const TField& fldMunicipio = consulta->FieldByName("codMunicipio");
    const TField& fldSindicato = consulta->FieldByName("idSindicato");

    const int anoInicio = YearOf(fDataInicio);
    const int anoFim = YearOf(fDataFim);
    for (consulta->First(); !consulta->Eof(); consulta->Next())
    {
        const int dia = static_cast<int>(fldDia.AsInteger());
        const int mes = static_cast<int>(fldMes.AsInteger());
        auto novo = [&](TDateTime data) {
            auto f = std::make_unique<TFeriado>();
            f->idFeriado = static_cast<int32_t>(fldId.AsInteger());
            f->data = data;
            f->nomeFeriado = fldNome.AsString();
            f->uf = fldUf.AsString();
            f->codMunicipio = fldMunicipio.AsString();
            f->idSindicato = fldSindicato.IsNull() ? -1 : static_cast<int32_t>(fldSindicato.AsInteger());
            return f;
        };
        TDateTime data;
        if (fldAno.IsNull())
        {
            // For 15 December 2023 to 10 January 2024, a recurring 25 December is kept in 2023 and
            // dropped in 2024, where it falls after the end.
            for (int ano = anoInicio; ano <= anoFim; ++ano)
            {
                // A recurring 29 February has no date in a common year: that year simply has no such holiday.
                if (TryEncodeDate(ano, mes, dia, data) && data >= fDataInicio && data <= fDataFim)
                    adicionar(chaveData(ano, mes, dia), novo(data));
            }
        }
        else
        {
            // The query already kept the years of the period; a day outside it still counts.
            const int ano = static_cast<int>(fldAno.AsInteger());
            if (TryEncodeDate(ano, mes, dia, data))
                adicionar(chaveData(ano, mes, dia), novo(data));
        }
    }
}

void TFeriadosPeriodo::adicionar(const std::string& chave, std::unique_ptr<TFeriado> feriado)
{
    // Indexing creates an empty slot for a new date; `fim` then walks to the first empty owning
    // pointer, so holidays of one date keep the order in which they were read.
    std::unique_ptr<TFeriado>* fim = &feriados[chave];
    while (*fim)
        fim = &(*fim)->feriado;
    *fim = std::move(feriado);
}

// On false, `feriado` keeps what the caller had in it; on true it points into this object and must
// not be used after it is gone.
bool TFeriadosPeriodo::isFeriado(TDateTime data, const std::string& uf, const std::string& codMunicipio,
                                 int idSindicato, TFeriado*& feriado) const
{
    const auto it = feriados.find(chaveData(data));
    if (it == feriados.end())
        return false;
    for (TFeriado* f = it->second.get(); f; f = f->feriado.get())
    {
        // An empty uf or codMunicipio, or a union of -1, in the row matches any caller. Filled
        // ones must match together: a row with uf "SP" and union 7 needs both.
        if ((f->uf.empty() || f->uf == uf) && (f->codMunicipio.empty() || f->codMunicipio == codMunicipio) &&
            (f->idSindicato == -1 || f->idSindicato == idSindicato))
        {
            feriado = f;
            return true;
        }
    }
    return false;
}

bool TFeriadosPeriodo::isFeriado(TDateTime data, const std::string& uf, const std::string& codMunicipio,
                                 TFeriado*& feriado) const
{
    return isFeriado(data, uf, codMunicipio, -1, feriado);
}

bool TFeriadosPeriodo::isFeriado(TDateTime data, const std::string& uf, const std::string& codMunicipio,
                                 int idSindicato) const
{
    TFeriado* feriado = nullptr;
    return isFeriado(data, uf, codMunicipio, idSindicato, feriado);
}

namespace
{
TFeriadosPeriodo feriadosAoRedor(TDateTime dataReferencia)
{
    // A value holding no more than a time of day, such as 0.5, truncates to 0 and is replaced by
    // the current time.
    if (std::trunc(dataReferencia.value()) <= 0)
        dataReferencia = getDataHoraServidor();
    // The window follows the reference, not the target date: recurring holidays more than twelve
    // months away from it are not found.
    return TFeriadosPeriodo(IncMonth(dataReferencia, -12), IncMonth(dataReferencia, 12));
}

TDateTime proximoNaoFeriado(const TFeriadosPeriodo& feriados, TDateTime dataAlvo, const std::string& estado,
                            const std::string& codMunicipio, int idSindicato)
{
    TDateTime candidato = ProximoDiaUtil(dataAlvo);
    // If 1 May 2024 is a holiday, the search resumes at 2 May; without the + 1 the same day could
    // be offered again.
    while (feriados.isFeriado(candidato, estado, codMunicipio, idSindicato))
        candidato = ProximoDiaUtil(candidato + 1);
    return candidato;
}
} // namespace

TDateTime PrevioDiaUtilNaoFeriado(TDateTime dataAlvo, TDateTime dataReferencia, const std::string& estado,
                                  const std::string& codMunicipio, int idSindicato)
{
    const TFeriadosPeriodo feriados = feriadosAoRedor(dataReferencia);
    TDateTime candidato = PrevioDiaUtil(dataAlvo);
    // The step back before asking again moves the search past the holiday.
    while (feriados.isFeriado(candidato, estado, codMunicipio, idSindicato))
        candidato = PrevioDiaUtil(candidato - 1);
    return candidato;
}

TDateTime ProximoDiaUtilNaoFeriado(TDateTime dataAlvo, TDateTime dataReferencia, const std::string& estado,
                                   const std::string& codMunicipio, int idSindicato)
{
    // The temporary window lives until the full expression ends, so the reference passed on stays
    // valid during the search.
    return proximoNaoFeriado(feriadosAoRedor(dataReferencia), dataAlvo, estado, codMunicipio, idSindicato);
}

TDateTime ProximoNDiaUtilNaoFeriado(int nDias, TDateTime dataAlvo, TDateTime dataReferencia, const std::string& estado,
                                    const std::string& codMunicipio, int idSindicato)
{
    // Every step would load the same window around the same reference date, so one load serves them all.
    const TFeriadosPeriodo feriados = feriadosAoRedor(dataReferencia);
    TDateTime dia = proximoNaoFeriado(feriados, dataAlvo, estado, codMunicipio, idSindicato);
    // The first day is already counted, so `nDias` of 3 takes two more steps; zero or less gives
    // the same day as 1.
    for (int i = 1; i < nDias; ++i)
        dia = proximoNaoFeriado(feriados, dia + 1, estado, codMunicipio, idSindicato);
    return dia;
}
