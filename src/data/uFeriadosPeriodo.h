#pragma once
// The holidays of a period, loaded once from tabela_feriados and indexed by date, so that working-day searches and
// calendars can ask about many dates without touching the database again. A holiday row is national when it names
// no state, of a state (uf), of a municipality (codMunicipio) or of a union (idSindicato); a row without a year recurs
// every year.
#include "DateTime.h"

#include <map>
#include <memory>
#include <string>

class TADOConnection;

class TFeriado
{
public:
    // The next holiday of the same date; owned.
    std::unique_ptr<TFeriado> feriado;
    TDateTime data;
    int32_t idFeriado = 0;
    int32_t idSindicato = -1; // -1: any union
    std::string nomeFeriado;
    std::string uf;
    std::string codMunicipio;
};

class TFeriadosPeriodo
{
public:
    // The time of day of both dates plays no part. A database error propagates. Read on the given connection (in
    // its transaction), else on a pooled one.
    TFeriadosPeriodo(TDateTime dataInicio, TDateTime dataFim, TADOConnection* conexao = nullptr);

    // Whether a holiday of `data` counts for that state, municipality and union (-1: only holidays of no union);
    // `feriado` then points to the first that does.
    bool isFeriado(TDateTime data, const std::string& uf, const std::string& codMunicipio, int idSindicato,
                   TFeriado*& feriado) const;
    bool isFeriado(TDateTime data, const std::string& uf, const std::string& codMunicipio, TFeriado*& feriado) const;
    bool isFeriado(TDateTime data, const std::string& uf, const std::string& codMunicipio, int idSindicato) const;
    // The number of dates that carry a holiday.
    int Count() const { return static_cast<int>(feriados.size()); }

    TDateTime getDataInicio() const { return fDataInicio; }
    TDateTime getDataFim() const { return fDataFim; }

private:
    void adicionar(const std::string& chave, std::unique_ptr<TFeriado> feriado);

    // Key: the date as "yyyymmdd"; value: the first holiday of that date, the others on its chain.
    std::map<std::string, std::unique_ptr<TFeriado>> feriados;
    TDateTime fDataInicio;
    TDateTime fDataFim;
};

// Working days that are no holiday for the state, municipality and union, among the holidays of the twelve months
// before and after `dataReferencia` (now, when it has no date). The time of day of `dataAlvo` stays.
TDateTime PrevioDiaUtilNaoFeriado(TDateTime dataAlvo, TDateTime dataReferencia, const std::string& estado,
                                  const std::string& codMunicipio, int idSindicato);
TDateTime ProximoDiaUtilNaoFeriado(TDateTime dataAlvo, TDateTime dataReferencia, const std::string& estado,
                                   const std::string& codMunicipio, int idSindicato);
// The `nDias`-th such day from `dataAlvo` on (`nDias` of 1 is ProximoDiaUtilNaoFeriado).
TDateTime ProximoNDiaUtilNaoFeriado(int nDias, TDateTime dataAlvo, TDateTime dataReferencia, const std::string& estado,
                                    const std::string& codMunicipio, int idSindicato);
