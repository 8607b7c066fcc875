#pragma once
// The annual withholding-income (DIRF) computation. For one calendar year it selects the beneficiaries who received
// payroll income (the employees, or their alimony pensioners), reads every payroll movement of the year once, and
// accumulates per beneficiary and withholding code the monthly amounts of each DIRF identifier, with the health-plan,
// private-pension, alimony, profit-sharing and complementary information beside them. The results stay in in-memory
// datasets for the income statement; the header records are built from the adapter's parameters.
//
// Everything about the run comes from the adapter. Messages never stop a run: errors and warnings wait in
// GetErros/GetAvisos, those of a beneficiary under "code - name".
#include "Currency.h"
#include "DataSet.h"
#include "DateTime.h"
#include "uDirfRegistros.h"
#include "uStrList.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TADOConnection;
class TADOQuery;
class TDirfAdapterAbstract;
class THierarquia;
class TSaveDialog;

inline const std::string COD_RECEITA_NORMAL = "0561";
inline const std::string COD_RECEITA_AUTONOMOS = "0588";
inline const std::string COD_RECEITA_APOSENTADOS = "3533";
inline const std::string COD_RECEITA_RRA = "1889";
inline const std::string COD_RECEITA_PLR = "3562";
inline const std::string COD_RECEITA_PENSIONISTA = "1111";

// Thirteen values: months 1 to 12, then the thirteenth salary.
struct TValoresMensaisDirf
{
    std::array<Currency, 13> valores{};
};

// One registration's monthly amounts for the desktop conference listing.
struct TInformacoesMensaisDirf
{
    TValoresMensaisDirf rendTributavel, irrf, prevOficial, dependente, deducaoSimp, pensao, prevPrivada, despJudiciais;
    std::array<int, 13> qtdMeses{};
    std::string processo;
    std::string natureza;
    int qtdMesesTotal = 0;
};

// A message list: a beneficiary's messages are gathered under "code - name"; a general message stands alone.
struct TCriticaDirf
{
    std::string texto;
    std::vector<std::string> itens;
    bool doBeneficiario = false;
};
using TCriticasDirf = std::vector<TCriticaDirf>;

enum class TTipoCritica
{
    tcErro,
    tcAviso,
};

// The beneficiaries who received income in the year. With `filtrarHierarquia` only those of the parameter dataset's
// establishment (its exact code, or every code under it when `matrizFilial` is not "0"); without, every person the
// adapter's filters let through, which lists the years and registrations that have income.
// The establishment record it loads is handed to `hierarquia` when one is given.
std::unique_ptr<TADOQuery> consultarRemunerados(TADOConnection& conexao, TDirfAdapterAbstract& adapter,
                                                TDataSet& params, const std::string& ano, bool filtrarHierarquia,
                                                std::unique_ptr<THierarquia>* hierarquia = nullptr);

class TGeracaoDirf
{
public:
    TGeracaoDirf(TDirfAdapterAbstract& adapter, TADOConnection& conexao);
    ~TGeracaoDirf();
    TGeracaoDirf(const TGeracaoDirf&) = delete;
    TGeracaoDirf& operator=(const TGeracaoDirf&) = delete;

    // Today's date for the simplified-deduction table; by default the server's clock at the run.
    void setDataServidor(TDateTime data) { fDataServidor = data; }
    // Whether the benefits module is on; by default the installation's module registry answers at the run.
    void setModuloBeneficios(bool ativo) { fModuloBeneficios = ativo; }

    void Gerar();
    void Processamento();

    const TCriticasDirf& GetErros() const { return erros; }
    const TCriticasDirf& GetAvisos() const { return avisos; }

    TDataSet& DataSetColaboradores() { return tmpGeracaoColaboradores; }
    TDataSet& DataSetValores() { return tmpGeracaoValores; }
    TDataSet& DataSetValoresFilhos() { return tmpValoresFilhos; }
    TDataSet& DataSetPlanoSaude() { return tmpPlanoSaude; }
    TDataSet& DataSetPlanoSaudeDep() { return tmpPlanoDep; }
    TDataSet& DataSetInfoComplementares() { return tmpInformacoesComplementares; }
    TDataSet& DataSetInfoPrevComplementar() { return tmpBenPrevComplementar; }
    // Null when the benefits module is off.
    TDataSet* DataSetReembolsoPlanoSaude();
    TDirfRegInformacao* RegInformacao() { return fRegInformacao.get(); }
    TDirfRegResponsavel* RegResponsavel() { return fRegResponsavel.get(); }
    TDirfRegDeclaracaoPF* RegPessoaFisica() { return fRegDeclaracaoPF.get(); }
    TDirfRegDeclaracaoPJ* RegPessoaJuridica() { return fRegDeclaracaoPJ.get(); }
    std::string AnoExercicio() const { return anoReferencia; }

    // The break key of the values dataset's current row read as a private-pension or an alimony break row.
    std::string GetChavePrevComplementar();
    std::string GetChavePensaoAlimenticia();
    TValoresMensaisDirf GetValorMensalBeneficiario(TDataSet& dataset);

    // The comma-separated event codes of one DIRF group as the payroll module stores it, or empty.
    std::string GetEventosSelecionados(const std::string& grupo);
    // The monthly simplified deduction, months 1 to 12 (index 0 unused).
    const std::array<Currency, 13>& deducoes() const { return fDeducoes; }

private:
    struct TGrupo;
    friend struct TGrupo;

    void InicializandoVariaveis();
    void carregarTabelaDeducoes();
    void AbreConsultaMovimentoCalculado();
    void abrirConsultasPlanos();
    bool gerarInformacoes();
    void abrirConsultaMolestias();
    void AddColaborador(TDataSet& q);
    void AddColaboradorPLR();
    void AddCritica(TTipoCritica tipo, const std::string& texto, TDataSet* dataset);
    void AtualizaTotaisColaborador(const std::string& cpf);
    void GerarValoresColaborador(int64_t idPessoa);
    void AddValor(const std::string& identificador, int mes, const std::string& operacao, Currency valor,
                  bool plr = false, int qtdMeses = 0);
    void addDeducaoSimplificada(const std::string& codReceita);
    std::string addRegistroQuebra(const std::string& identificador, const std::string& evento, int64_t idPessoa);
    void addValorFilho(const std::string& identificador, int mes, const std::string& chavePai, Currency valor);
    void somarPrevComplementar(const std::string& evento, Currency valor);
    void GerarInformacoesPensionistas(int64_t idPessoa);
    Currency GetTotalPago(const std::string& evento);
    void planoSaudeMovimento(int64_t idPessoa, int mes, Currency valor);
    bool incluirBeneficioTitularSemBenCalculado(int64_t idPessoa, Currency valor);
    void AddPlanoSaudeColaborador(TDataSet& plano, int64_t idPessoa, const std::string& evento, Currency valor,
                                  bool apenasReembolso);
    bool AddPlanoSaudeDependente(TDataSet& plano, TDataSet& dependente, int64_t idPessoa);
    void addPlanosApenasComReembolso(int64_t idPessoa);
    void ajustarValTitularPlandoSaude();
    TDateTime GetDataLaudoMolestia();
    void informacaoComplementar(Currency valor);
    void ZerarValoresColab();
    void AlimentarTabelaConferencia();
    void GerarRegistros();
    bool ehGrupo(const std::string& grupo, const std::string& evento) const;

    TDirfAdapterAbstract& adapter;
    TADOConnection& fConexao;
    TDataSet& params;
    TSaveDialog* dlgSaveFile;
    bool emitirDirfConferencia;
    TDataSet* tmpImpressao;
    TDataSet* tmpImpressao13Sal;
    std::string anoCalendario;
    std::string anoReferencia;
    std::optional<TDateTime> fDataServidor;
    std::optional<bool> fModuloBeneficios;

    TCriticasDirf erros, avisos;

    std::unique_ptr<TADOQuery> remunerados, movimentoCalculadoDirf, eventoDuplicado, eventosPensionistas, qrBeneficios,
        qrBenPrevComplementar, qrValBenDep, qrReembolsoPlanoSaude, qrFornecedorPlanoSaude, qrDependentes,
        qrMovMolestias;
    std::vector<std::string> chavesDuplicadas; // sorted
    std::unique_ptr<THierarquia> hierarquia;

    TDataSet tmpGeracaoColaboradores, tmpGeracaoValores, tmpValoresFilhos, tmpInformacoesComplementares, tmpPlanoSaude,
        tmpPlanoDep, tmpBenPrevComplementar;

    // Event groups by group code ("01", "C2", ...): comma-separated event codes.
    std::vector<std::pair<std::string, std::string>> grupos;
    const std::string& grupo(const std::string& codigo) const;
    std::array<Currency, 13> fDeducoes{};

    std::unique_ptr<TDirfRegInformacao> fRegInformacao;
    std::unique_ptr<TDirfRegResponsavel> fRegResponsavel;
    std::unique_ptr<TDirfRegDeclaracaoPF> fRegDeclaracaoPF;
    std::unique_ptr<TDirfRegDeclaracaoPJ> fRegDeclaracaoPJ;

    TStringCurrencyList valoresPensao;
    TInformacoesMensaisDirf valorColaboradorDIRF;

    // The current beneficiary.
    std::string codReceitaColaborador, cpfColaborador, codigoColaborador, nomeColaborador, tipoPessoaColaborador;
    std::string descricaoVerbasOutrosRendimentos;
    std::string cInformacoesPensionistas, cInformacoesPensionistasCompleta;
    Currency totalRendimentoTributavel, totalRendimentoTributavelMes, totalRendimentoMolestia, totalRenParcela65Anos,
        totalPrevidenciaOficial, totalPrevidenciaPrivada, totalFAPI, totalDependente, dependenteDD13, totalPensao,
        totalImpostoRendaRetido, totalRenLucroDividendoPJ, totalRenValorPagoTitular, totalRenOutrosRendimentos,
        totalOutrosTribExclusiva, totalReceitaPLR, totalReceitaPLRPensaoAlimenticia, totalReceitaPLRImpostoRenda;
};
