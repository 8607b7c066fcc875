#pragma once
// Prints vacation receipts to a PDF: the receipt datasets of the chosen vacations, integral or split, the template of
// the portal configuration and the report-printing service.
#include "DataSet.h"
#include "uConsultaReciboFerias.h"

#include <string>
#include <vector>

class TADOConnection;

enum class TFormaEmissao
{
    feIndividual, // one vacation given by its row
    fePlanejada,  // the vacations of a competence, with filters
    feColetiva,   // one collective vacation
};

enum class TModeloReciboFerias
{
    mrIntegral,
    mrPartido,
    mrAbortado,
};

// The split receipt prints each first-month line with a second-month event beside it: within each run of rows of one
// vacation and one event type, the filled second months move up to the first rows, in their order.
void classificarEventosSegundoMes(TDataSet& recibo);

// The portal_configuracao columns of the integral and the split receipt's templates.
constexpr const char* kColunaModeloReciboFerias = "idModeloReciboFerias";
constexpr const char* kColunaModeloReciboFeriasPartidas = "idModeloReciboFeriasPartidas";

// The template of a receipt from the portal configuration; `rearranjar` tells whether the split rows need their
// second months moved up (a split template is configured).
int idModeloReciboFerias(TADOConnection& conexao, TModeloReciboFerias modelo, bool& rearranjar);

class TImpressaoFerias
{
public:
    // `dsFerias` and `ids_selecionados` stay the caller's.
    TImpressaoFerias(TADOConnection& conexao, TDataSet* dsFerias, TFormaEmissao formaEmissao,
                     const std::vector<std::string>* ids_selecionados, bool imprimir_aviso);

    void setDataSets(TDataSet* bases, TDataSet* recibo, TDataSet* ferias);
    void setCompetencia(const std::string& mes, const std::string& ano);
    void setHierarquias(const std::string& ini, const std::string& fim);
    void setDepartamentos(const std::string& ini, const std::string& fim);
    void setFuncoes(const std::string& ini, const std::string& fim);
    void setCargos(const std::string& ini, const std::string& fim);
    void setGrupoPagamento(const std::string& id) { idGrupoPagamento = id; }
    void setExibirSalarioVariavel(bool exibir) { fExibirSalarioVariavel = exibir; }
    void setFeriasPartidas(bool partidas) { feriasPartidas = partidas; }
    void setCaminhoPDF(const std::string& caminho) { caminhoPDF = caminho; }
    // When given, the PDF goes into it instead of the file.
    void setOutputStream(std::string* saida) { fOutputStream = saida; }
    // How the notice text's placeholders are filled (the portal's text templates).
    void setConversores(TConversorConstantes constantes, TConversorTexto texto)
    {
        converteConstantes = std::move(constantes);
        converteTexto = std::move(texto);
    }

    // False when the template is missing (the printing service has alerted the user).
    bool imprimir(bool simulacao);

private:
    bool imprimirRecibo(TModeloReciboFerias modelo, TConsultaReciboFerias& consulta);

    TADOConnection& fConexao;
    bool imprimir_aviso;
    bool feriasPartidas = false;
    TDataSet* dsFerias;
    const std::vector<std::string>* ids_selecionados;
    TFormaEmissao formaEmissao;
    TDataSet* vtBases = nullptr;
    TDataSet* vtRecibo = nullptr;
    TDataSet* vtFerias = nullptr;
    std::string codHierarquiaIni, codHierarquiaFim;
    std::string codDepartamentoIni, codDepartamentoFim;
    std::string codFuncaoIni, codFuncaoFim;
    std::string codCargoIni, codCargoFim;
    std::string idGrupoPagamento;
    std::string mes, ano;
    std::string caminhoPDF;
    std::string* fOutputStream = nullptr;
    bool fExibirSalarioVariavel = false;
    TConversorConstantes converteConstantes;
    TConversorTexto converteTexto;
};
