/*
 * Holds one employer record that is loaded as a whole and then read through getters, next to
 * counters and sums the caller runs up on the same object. The usual path is to construct it,
 * which already loads the level, optionally swap the address with SetEstabelecimento(), and then
 * read. Masked texts, the full address and the adjusted rate are worked out at each call from the
 * current fields, so a setter or a new load shows in them at once. The amounts for family and
 * maternity pay come only from the add and remove methods, not from the tables.
 */
#pragma once
// The employer behind a hierarchy code: the nearest level of the organisational tree that carries a registration
// number, with its address, tax and social-security settings, optionally as it stood in a past payroll competence, and
// the own-regime (RPPS) percentages of each target audience. Created, read and freed by one request.
#include "Currency.h"
#include "DateTime.h"
#include "uCompetencia.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

class TADOConnection;

// The percentages of one target audience. carregarRPPS() fills them by position, so reordering the
// members would silently swap the rates.
struct TPublicoAlvoPercentuais
{
    Currency entePublico;
    Currency segurados;
    Currency suplementar;
};

// Selects which member of TPublicoAlvoPercentuais getPercentualRPPS() returns.
enum class TTipoPercentualRPPS
{
    prEntePublico,
    prSegurados,
    prSuplementar,
};

// The address parts that EnderecoCompleto() can leave out. The street has no value here because it
// is always printed, and the order of the values does not set the order of printing.
enum class TOpcaoEndereco
{
    oeNumero,
    oeComplemento,
    oeBairro,
    oeCidade,
    oeEstado,
    oeCEP,
};
using TOpcoesEndereco = std::set<TOpcaoEndereco>;

// Both constructors query the database, so an object exists only after a load has run. If no level
// in the range has a registration number, the text fields of a new object stay empty and the
// amounts zero; an empty Codigo() shows that case.
class THierarquia
{
public:
    // Loads the level of `codHierarquia` from the current tables. The connection is only used while loading and
    // stays the caller's.
    THierarquia(TADOConnection& conexao, const std::string& codHierarquia);
    // The same, as of the competence (`mes` "13", the thirteenth salary, reads December). A month or year that is not
    // a whole number throws EConvertError.
    THierarquia(TADOConnection& conexao, const std::string& codHierarquia, const std::string& mes,
                const std::string& ano);
    ~THierarquia();
    // Not copyable: the running counts and sums belong to one object, and a copy would split them.
    THierarquia(const THierarquia&) = delete;
    THierarquia& operator=(const THierarquia&) = delete;

    // Takes effect at the next SetHierarquia(); the fields already loaded are not read again.
    void setMesAno(const std::string& mes, const std::string& ano);
    // Can be called again on the same object, and then uses the competence last set, if there is
    // one.
    void SetHierarquia(const std::string& codigo);
    // Replaces the address part with the establishment's, always from the current tables.
    void SetEstabelecimento(int idEstabelecimento);
    // Lists the parts to leave out, not those to print; the set replaces the previous one, and an
    // empty set prints each part that has a value.
    void setEnderecoCompletoExcecoes(const TOpcoesEndereco& excecoes) { fExcecoesEnderecoCompleto = excecoes; }

    // Zero for an audience without loaded percentages, which includes levels not flagged for the
    // own regime at the first load.
    Currency getPercentualRPPS(const std::string& tipoPublicoAlvo, TTipoPercentualRPPS tipoPercentual) const;
    Currency getPercentualEntePublico(const std::string& tipoPublicoAlvo) const
    {
        return getPercentualRPPS(tipoPublicoAlvo, TTipoPercentualRPPS::prEntePublico);
    }
    Currency getPercentualSegurados(const std::string& tipoPublicoAlvo) const
    {
        return getPercentualRPPS(tipoPublicoAlvo, TTipoPercentualRPPS::prSegurados);
    }
    Currency getPercentualSuplementar(const std::string& tipoPublicoAlvo) const
    {
        return getPercentualRPPS(tipoPublicoAlvo, TTipoPercentualRPPS::prSuplementar);
    }
    // Needs a rural employer rate above zero as well as the FPAS code, so a level with a rate of
    // zero gives false. It follows setCodFPAS().
    bool hasAtividadeRural() const;

    // Counts on from zero after each SetHierarquia(); the meaning of one unit is up to the caller.
    void incrementar() { ++pQuantidade; }
    void incrementarPorTomador() { ++pQuantidadePorTomador; }
    // The add and remove pairs are plain sums without a floor: adding 100 and removing 130 leaves
    // -30.
    void addSalarioFamilia(Currency valor) { pSalarioFamilia = pSalarioFamilia + valor; }
    void removeSalarioFamilia(Currency valor) { pSalarioFamilia = pSalarioFamilia - valor; }
    void addSalarioMaternidade(Currency valor) { pSalarioMaternidade = pSalarioMaternidade + valor; }
    void removeSalarioMaternidade(Currency valor) { pSalarioMaternidade = pSalarioMaternidade - valor; }
    void addDeducao13SalarioMaternidade(Currency valor)
    {
        pDeducao13SalarioMaternidade = pDeducao13SalarioMaternidade + valor;
    }
    void removeDeducao13SalarioMaternidade(Currency valor)
    {
        pDeducao13SalarioMaternidade = pDeducao13SalarioMaternidade - valor;
    }

    // The text getters return references into this object. They must not be kept beyond its life,
    // and a later load changes the text behind them.
    const std::string& Codigo() const { return pCodigo; }
    const std::string& Nome() const { return pNome; }
    const std::string& TipoInscricao() const { return pTipoInscricao; }
    const std::string& InscricaoEstadual() const { return pInscricaoEstadual; }
    const std::string& Inscricao() const { return pInscricao; }
    // SetEstabelecimento() replaces this number along with the address, while Inscricao() stays
    // that of the hierarchy level.
    const std::string& InscricaoCEI() const { return pInscricaoCEI; }
    const std::string& Endereco() const { return pEndereco; }
    const std::string& Numero() const { return pNumero; }
    const std::string& Bairro() const { return pBairro; }
    const std::string& Complemento() const { return pComplemento; }
    const std::string& Cnae() const { return pCnae; }
    const std::string& CnaeSefip() const { return pCnaeSefip; }
    const std::string& Natureza() const { return pNatureza; }
    const std::string& CEP() const { return pCep; }
    const std::string& Cidade() const { return pCidade; }
    const std::string& Estado() const { return pEstado; }
    const std::string& DDD() const { return pDDD; }
    const std::string& Fone() const { return pFone; }
    const std::string& Fax() const { return pFax; }
    const std::string& Email() const { return pEmail; }
    const std::string& CodigoMunicipio() const { return pCodigoMunicipio; }
    const std::string& OptanteSimples() const { return pOptanteSimples; }
    // True only for a stored "1"; it also decides whether SetHierarquia() goes on to load the
    // percentages.
    bool RegimeProprioPrevidencia() const { return pRegimeProprioPrevidencia; }
    const std::string& inscricaoSindicalHomologNet() const { return pInscricaoSindicalHomologNet; }
    const std::string& codigoSindicalHomologNet() const { return pCodigoSindicalHomologNet; }
    const std::string& tipoInscricaoTomadorHomologNet() const { return pTipoInscricaoTomadorHomologNet; }
    const std::string& inscricaoTomadorHomologNet() const { return pInscricaoTomadorHomologNet; }
    const std::string& CodSREP() const { return pCodSREP; }
    bool PequenoPorte() const { return pPequenoPorte; }
    bool MicroEmpresa() const { return pMicroEmpresa; }
    bool ParticipaPAT() const { return pParticipaPAT; }
    Currency AliquotaRat() const { return pAliquotaRat; }
    Currency FatorFAP() const { return pFatorFAP; }
    Currency AliquotaRat15() const { return pAliquotaRat15; }
    Currency AliquotaRat20() const { return pAliquotaRat20; }
    Currency AliquotaRat25() const { return pAliquotaRat25; }
    Currency AliquotaOutrasEntidades() const { return pAliquotaOutEntidades; }
    Currency AliquotaOutrasEntidadesTransportadora() const { return pAliquotaOutEntidadesTransportadora; }
    Currency AliquotaPrevEmpresa() const { return pAliquotaPrevEmpresa; }
    Currency AliquotaPrevEmpRural() const { return pAliquotaPrevEmpRural; }
    Currency AliquotaValorCooperativa() const { return pAliquotaValorCooperativa; }
    Currency AliquotaComercializacaoProducao() const { return pAliquotaComercializacaoProducao; }
    Currency AliquotaDesportivoPatrocinio() const { return pAliquotaDesportivoPatrocinio; }
    Currency AdicionalAposentadoria15anos() const { return pAliquotaAdicionalAposentadoria15anos; }
    Currency AdicionalAposentadoria20anos() const { return pAliquotaAdicionalAposentadoria20anos; }
    Currency AdicionalAposentadoria25anos() const { return pAliquotaAdicionalAposentadoria25anos; }
    const std::string& CodCentralizacao() const { return pCodCentralizacao; }
    const std::string& CodFPAS() const { return pCodFPAS; }
    // Overrides the loaded code in memory only; nothing is written to the database, and the next
    // load that finds a level replaces it.
    void setCodFPAS(const std::string& valor) { pCodFPAS = valor; }
    const std::string& CodOutrasEntidades() const { return pCodOutrasEntidades; }
    void setCodOutrasEntidades(const std::string& valor) { pCodOutrasEntidades = valor; }
    const std::string& CodPagamentoGPS() const { return pCodPagamentoGPS; }
    Currency IsencaoFilantopia() const { return pIsencaoFilantopia; }
    int32_t Quantidade() const { return pQuantidade; }
    int32_t QuantidadePorTomador() const { return pQuantidadePorTomador; }
    Currency SalarioFamilia() const { return pSalarioFamilia; }
    Currency SalarioMaternidade() const { return pSalarioMaternidade; }
    Currency Deducao13SalarioMaternidade() const { return pDeducao13SalarioMaternidade; }
    int32_t numProprietarios() const { return pProprietarios; }
    TDateTime dataEncerramento() const { return pDataEncerramento; }

    // Label plus masked number, as in "CPF: 123.456.789-01"; empty for a type other than "1", "2"
    // or "3".
    std::string DescricaoInscricao() const;
    std::string InscricaoMascarada() const;
    std::string EnderecoCompleto() const;
    std::string CepComMascara() const;
    std::string FoneComMascara() const;
    // The accident-risk rate times the employer's factor: a rate of 2 with a factor of 1.5 gives
    // 3. A factor of zero gives zero, not the bare rate.
    Currency AliquotaRatAjustado() const { return pAliquotaRat * pFatorFAP; }

private:
    // Relies on `pCodigo` being set, so it runs at the end of SetHierarquia().
    void carregarRPPS();

    // Held by reference, so the connection has to live as long as loads may still be asked for.
    TADOConnection& fConexao;

    std::string pCodigo;
    std::string pNome;
    std::string pTipoInscricao;
    std::string pInscricaoEstadual;
    // Stored without punctuation; InscricaoMascarada() adds it according to `pTipoInscricao`.
    std::string pInscricao;
    std::string pInscricaoCEI;
    std::string pEndereco;
    std::string pNumero;
    std::string pBairro;
    std::string pComplemento;
    std::string pCnae;
    std::string pCnaeSefip;
    std::string pNatureza;
    std::string pCep;
    std::string pCidade;
    std::string pEstado;
    std::string pDDD;
    std::string pFone;
    std::string pFax;
    std::string pEmail;
    std::string pCodigoMunicipio;
    std::string pOptanteSimples;
    bool pRegimeProprioPrevidencia = false;
    std::string pInscricaoSindicalHomologNet;
    std::string pCodigoSindicalHomologNet;
    std::string pTipoInscricaoTomadorHomologNet;
    std::string pInscricaoTomadorHomologNet;
    std::string pCodSREP;
    bool pPequenoPorte = false;
    bool pMicroEmpresa = false;
    bool pParticipaPAT = false;
    Currency pAliquotaRat;
    Currency pFatorFAP;
    Currency pAliquotaRat15;
    Currency pAliquotaRat20;
    Currency pAliquotaRat25;
    Currency pAliquotaOutEntidades;
    Currency pAliquotaOutEntidadesTransportadora;
    Currency pAliquotaPrevEmpresa;
    Currency pAliquotaPrevEmpRural;
    Currency pAliquotaValorCooperativa;
    Currency pAliquotaComercializacaoProducao;
    Currency pAliquotaDesportivoPatrocinio;
    Currency pAliquotaAdicionalAposentadoria15anos;
    Currency pAliquotaAdicionalAposentadoria20anos;
    Currency pAliquotaAdicionalAposentadoria25anos;
    std::string pCodCentralizacao;
    std::string pCodFPAS;
    std::string pCodOutrasEntidades;
    std::string pCodPagamentoGPS;
    Currency pIsencaoFilantopia;
    int32_t pQuantidade = 0;
    int32_t pQuantidadePorTomador = 0;
    Currency pSalarioFamilia;
    Currency pSalarioMaternidade;
    Currency pDeducao13SalarioMaternidade;
    int32_t pProprietarios = 0;
    TDateTime pDataEncerramento;
    // Keyed by the audience code as text, exactly as the table returns it, so a lookup with a
    // padded or differently written code finds nothing.
    std::map<std::string, TPublicoAlvoPercentuais> pPublicoAlvoList;
    // Null means the current tables; once set, it applies to each later SetHierarquia(), but not
    // to SetEstabelecimento().
    std::unique_ptr<TCompetencia> fCompetencia;
    TOpcoesEndereco fExcecoesEnderecoCompleto;
};
