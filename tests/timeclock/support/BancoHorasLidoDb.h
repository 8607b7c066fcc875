#pragma once
// An hour-bank fixture for the time-clock stages: person 1 of union 1 in punch group 1 with the union's bank, the
// bank's events, overtime bands and stored movements, and the bank stage with the period it runs for.
#include "DataSet.h"
#include "PontoLidoDb.h"
#include "uCalculoBancoHoras.h"

inline TDateTime dia(int d)
{
    return EncodeDate(2024, 3, d);
}

inline TDateTime horas(int h, int m = 0)
{
    return TDateTime((h * 60 + m) / 1440.0);
}

// The bank stage with the period it runs for.
class TBancoTeste : public TCalculoBancoHoras
{
public:
    // March 2024, in the clock competence of the period the fixtures give.
    explicit TBancoTeste(TADOConnection& c) : TCalculoBancoHoras(c, dia(1), dia(31)) { fIdCompetenciaPonto = 5; }
    void setIdPeriodo(int id) { fIDPeriodo = id; }
    // The bank's balance in centesimal hours as the stage carries it into the person's days.
    double saldoDoBanco(int idBH) { return saldoBanco(idBH); }
};

class BancoHorasLidoDb : public PontoLidoDb
{
protected:
    // Runs the bank stage for person 1 over March 2024, on every mirror day with both switches on.
    void processarDias(TBancoTeste& b)
    {
        b.setColaborador(1);
        b.setPeriodo(dia(1), dia(31));
        b.carregarConsultas();
        b.setPessoaProc(1);
        TExADOQuery& esp = *b.getEspelho();
        for (esp.First(); !esp.Eof(); esp.Next())
        {
            esp.Edit();
            b.processarBancoHoras(true, true);
            esp.Post();
        }
    }

    // Person 1 of union 1, in punch group 1 from 2024, with the union's bank 1 open from 2024-01-01. Fixture ids
    // are high so that the rows the code writes never meet them.
    void cenario(const std::map<std::string, std::string>& regras = {})
    {
        inserir("sindicatos", {{"id", "1"}});
        inserir("pessoas", {{"id", "1"},
                            {"codigo", "'1'"},
                            {"tipopessoa", "'F'"},
                            {"idsindicato", "1"},
                            {"bancohoras", "'1'"},
                            {"dataadmissao", "'2020-01-01'"}});
        inserir("horariotrabalho", {{"id", "1"}});
        for (const char* evento : {"BHC", "BHD", "HE50", "HE1", "HE2", "HE3"})
            inserir("fp_eventos", {{"codigo", std::string("'") + evento + "'"}});
        inserir("pt_grupos_batimentos", {{"id", "1"}, {"controlaponto", "'S'"}});
        inserir("pt_grupos_batimentos_pessoas",
                {{"id", "1"}, {"idpessoa", "1"}, {"idgrupobatimento", "1"}, {"datainicio", "'2024-01-01'"}});
        std::map<std::string, std::string> banco = {{"id", "1"},
                                                    {"idsindicato", "1"},
                                                    {"nome", "'BH'"},
                                                    {"datainicio", "'2024-01-01'"},
                                                    {"status", "'A'"},
                                                    {"bh_eventocredito", "'BHC'"},
                                                    {"bh_eventodebito", "'BHD'"},
                                                    {"bh_formaenvio_extra", "'X'"},
                                                    {"bh_limiteperiodo_tipo", "'M'"},
                                                    {"bh_limiteperiodo_num", "6"},
                                                    {"bh_limitehorasforma", "'D'"},
                                                    {"bh_limitar_faltas", "'1'"},
                                                    {"bh_enviar_faltas_auto", "'1'"},
                                                    {"bh_enviar_atrasos_auto", "'1'"},
                                                    {"bh_excecao_feriados", "'0'"},
                                                    {"bh_excecao_domingos", "'0'"},
                                                    {"bh_excecao_folgas", "'0'"},
                                                    {"bh_excecao_semhorario", "'0'"}};
        for (const auto& [k, v] : regras)
            banco[k] = v;
        inserir("pt_bancoshoras", banco);
    }

    // An overtime band of group 1 (normal days unless told) with coefficients 1.
    void faixa(int id, const char* tamanho, const char* evento, const char* tipo = "N")
    {
        inserir("pt_faixas_extra", {{"id", std::to_string(id)},
                                    {"idgrupobatimento", "1"},
                                    {"tipofaixa", std::string("'") + tipo + "'"},
                                    {"qtdhoras", std::string("'1899-12-30 ") + tamanho + "'"},
                                    {"evento", std::string("'") + evento + "'"},
                                    {"evento_diurno_hor", std::string("'") + evento + "'"},
                                    {"evento_pagto", "null"},
                                    {"coeficientehe", "1"},
                                    {"coeficientehepagto", "1"},
                                    {"utilizahenoturna", "'0'"}});
    }

    // A stored movement of person 1 in bank 1.
    void movimento(int id, const char* data, const char* tipo, const char* qtd, const std::string& extra = "")
    {
        std::map<std::string, std::string> m = {{"id", std::to_string(id)},
                                                {"idpessoa", "1"},
                                                {"idbancohoras", "1"},
                                                {"databanco", std::string("'") + data + "'"},
                                                {"tipomovimentacao", std::string("'") + tipo + "'"},
                                                {"eventoentrada", "'BHC'"},
                                                {"qtdhoras", qtd},
                                                {"qtdhorasreais", qtd},
                                                {"qtdhorassaida", qtd},
                                                {"tipodia", "'N'"},
                                                {"inclusaomanual", "'0'"}};
        if (extra == "manual")
            m["inclusaomanual"] = "'1'";
        else if (extra == "processo")
            m["idprocessopagto"] = "1";
        else if (extra == "pago")
        {
            m["datapagamento"] = "'2024-04-05'";
            m["qtdhoraspagas"] = qtd;
        }
        inserir("pt_bh_movimentacoes", m);
    }

    // The movements as "type:hours:real:coefficient:correction" in id order.
    std::string movimentos()
    {
        return um("select coalesce( string_agg( tipomovimentacao || ':' || round( qtdhoras, 2 ) || ':' || "
                  "round( qtdhorasreais, 2 ) || ':' || round( coeficiente, 1 ) || ':' || acertosaldo, ' ' order by "
                  "id ), '' ) from pt_bh_movimentacoes");
    }
};
