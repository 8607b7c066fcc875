#include "uLancamentoJustificativa.h"

#include "CustomQuery.h"
#include "Formatacao.h"
#include "Log.h"
#include "Texto.h"
#include "Transacao.h"
#include "funcoes.h"
#include "funcoesBanco.h"
#include "uCalculoPonto.h"
#include "uContextoPortal.h"
#include "uExceptionProcessoPonto.h"
#include "uFuncoesPonto.h"
#include "uPoolConexao.h"
#include "uSimulacoesPonto.h"
#include "wDebugPortal.h"

#include <cmath>
#include <set>

namespace
{
const char* const PREFIXO_LANCAR = "TLancamentoJustificativa.lancarJustificativa";
const char* const PREFIXO_EXCLUIR = "TLancamentoJustificativa.excluirJustificativa";
constexpr int IRREG_NAO_PROCESSADO = 11;

int minutos(TDateTime horas)
{
    return static_cast<int>(std::lround(HHMM(horas).value() * 1440));
}

std::string horasTexto(TDateTime horas)
{
    return FormatDateTime("hh:nn", HHMM(horas));
}

// The rows of an open query in a data set of their own, whose rows the page may mark without writing anything back.
std::unique_ptr<TDataSet> copiarParaMemoria(TDataSet& origem)
{
    auto copia = std::make_unique<TDataSet>();
    for (const TFieldDef& d : origem.FieldDefs())
        copia->addFieldDef(d.nome, d.tipo, d.tamanho);
    copia->CreateDataSet();
    for (origem.First(); !origem.Eof(); origem.Next())
    {
        copia->Append();
        for (int i = 0; i < origem.FieldCount(); ++i)
            copia->Fields(i).setValue(origem.Fields(i).Value());
        copia->Post();
    }
    copia->First();
    return copia;
}

// Writes the audit record in a savepoint of the action: a failing record is only reported in the debug log and must
// not take the action with it.
template <typename FLog>
void gravarAuditoria(TADOConnection& conexao, TLog& auditoria, const std::string& prefixo, FLog&& log)
{
    log(prefixo + " - Gerando log da justificativa");
    TTransacao savepoint(conexao);
    if (auditoria.gravarOcorrencias(&conexao))
    {
        savepoint.confirmar();
        log(prefixo + " - Log gerado");
        return;
    }
    log(prefixo + " - Falha ao gerar log da justificativa. Motivo: " + auditoria.getMensagemErro());
    log("obter - Caminho da falha: ");
}

std::unique_ptr<TExADOQuery> consulta(TADOConnection& conexao, const std::string& sql)
{
    auto q = std::make_unique<TExADOQuery>(&conexao);
    q->setSQL(sql);
    return q;
}

std::string primeiroValor(TADOConnection& conexao, const std::string& sql, const std::vector<Variant>& parametros)
{
    auto q = consulta(conexao, sql);
    for (size_t i = 0; i < parametros.size(); ++i)
        q->Parameters()[static_cast<int>(i)].setValue(parametros[i]);
    q->Open();
    return q->IsEmpty() || q->Fields(0).IsNull() ? "" : q->Fields(0).AsString();
}
} // namespace

TLancamentoJustificativa::TLancamentoJustificativa(const std::string& nomeClassOwner) : fNomeClasseOwner(nomeClassOwner)
{
    tmpJustificativas = std::make_unique<TDataSet>();
}

TLancamentoJustificativa::~TLancamentoJustificativa() = default;

void TLancamentoJustificativa::setPeriodo(int idPeriodo, TDateTime dtIni, TDateTime dtFim)
{
    fIdPeriodo = idPeriodo;
    fDtIni = dtIni;
    fDtFim = dtFim;
}

void TLancamentoJustificativa::setDadosLog(const std::string& titulo, const std::string& dadosColaborador)
{
    fTitulo = titulo;
    fDadosColaborador = dadosColaborador;
}

void TLancamentoJustificativa::log(const std::string& linha) const
{
    if (!getDebug().auditando(dpJustificativa))
        return;
    // The session is named by its digest: its key is the session's cookie.
    getDebug().log(dpJustificativa, linha + " <-> UserID: " + rotuloSessao(contextoPortal().getChaveSessao()));
}

int TLancamentoJustificativa::idPessoa() const
{
    return static_cast<int>(dsEspelhoPonto->FieldByName("idPessoa").AsInteger());
}

TDateTime TLancamentoJustificativa::dataPonto() const
{
    return DateOf(dsEspelhoPonto->FieldByName("dataPonto").AsDateTime());
}

TDateTime TLancamentoJustificativa::horasColuna(const char* coluna) const
{
    TField& f = dsEspelhoPonto->FieldByName(coluna);
    return f.IsNull() ? TDateTime() : HHMM(f.AsDateTime());
}

TTipoDia TLancamentoJustificativa::getTipoDia()
{
    TConexaoLease conexao = wPoolConexao().obter(false);
    return ::getTipoDia(*conexao, *dsEspelhoPonto);
}

TDataSet* TLancamentoJustificativa::getDataSetJustificativas()
{
    if (dsTabJustificativas)
        return dsTabJustificativas.get();
    TConexaoLease conexao = wPoolConexao().obter(false);
    // The group whose membership covers the day decides; the person's registered group where none does.
    const std::string tipoGrupo =
        primeiroValor(*conexao,
                      "select trim(g.tipoGrupo) from pessoas p left join lateral (select gp.idGrupoBatimento from "
                      "pt_grupos_batimentos_pessoas gp where gp.idPessoa = p.id and gp.dataInicio <= :dia and "
                      "(gp.dataFim is null or gp.dataFim >= :dia) order by gp.dataInicio limit 1) m on true join "
                      "pt_grupos_batimentos g on g.id = coalesce(m.idGrupoBatimento, p.idGrupoBatimento) where p.id = "
                      ":pessoa",
                      {Variant(dataPonto()), Variant(idPessoa())});
    std::string filtro;
    if (tipoGrupo == "F")
    {
        TField& irregularidade = dsEspelhoPonto->FieldByName("irregularidade");
        if (irregularidade.IsNull() || irregularidade.AsInteger() < 1)
            filtro = " and (trim(acaojustificativa) = 'AF' or acaojustificativa is null)";
    }
    else
        filtro = " and (trim(acaojustificativa) <> 'AF' or acaojustificativa is null)";
    auto q = consulta(*conexao,
                      "select * from pt_tabela_justificativas where liberadoportal <> '0'" + filtro + " order by nome");
    q->Open();
    dsTabJustificativas = copiarParaMemoria(*q);
    return dsTabJustificativas.get();
}

std::string TLancamentoJustificativa::getAcaoJustificativa(int idTabJust)
{
    TDataSet& tipos = *getDataSetJustificativas();
    if (idTabJust != 0)
        tipos.Locate("id", Variant(int64_t{idTabJust}));
    SiglaAcao = tipos.IsEmpty() ? "" : Trim(tipos.FieldByName("acaojustificativa").AsString());
    fIdTabJustificativa = tipos.IsEmpty() ? 0 : static_cast<int>(tipos.FieldByName("id").AsInteger());
    horasJustificaveis = horasJustificaveisReais = TDateTime();

    TConexaoLease conexao = wPoolConexao().obter(false);
    const int pessoa = idPessoa();
    const TDateTime dia = dataPonto();
    const auto coeficienteExtra = [&](TDateTime horas) {
        return getQtdHorasCoeficienteExtra(*conexao, pessoa, ::getTipoDia(*conexao, *dsEspelhoPonto), horas, dia);
    };
    const auto coeficienteBH = [&](TDateTime horas) { return getQtdHorasCoeficienteBH(*conexao, pessoa, dia, horas); };
    std::string descricao;
    if (SiglaAcao == "A" || SiglaAcao == "AF")
    {
        tipoJustificativa = "D";
        horasJustificaveisReais = horasColuna("qtdhorasfalta") + horasColuna("bh_qtddebito").value();
        horasJustificaveis = horasJustificaveisReais;
        descricao = SiglaAcao == "A" ? "Abono" : "Abono compensação(flexível)";
    }
    else if (SiglaAcao == "CBH")
    {
        tipoJustificativa = "C";
        horasJustificaveisReais = horasColuna("qtdhorasextras");
        horasJustificaveis = coeficienteExtra(horasJustificaveisReais);
        descricao = "Crédito (Banco de horas)";
    }
    else if (SiglaAcao == "DBH")
    {
        tipoJustificativa = "D";
        horasJustificaveisReais = horasJustificaveis = horasColuna("qtdhorasfalta");
        descricao = "Débito (Banco de horas)";
    }
    else if (SiglaAcao == "D")
    {
        tipoJustificativa = "D";
        horasJustificaveisReais = horasJustificaveis = horasColuna("bh_qtddebito");
        descricao = "Desconto";
    }
    else if (SiglaAcao == "PHE")
    {
        tipoJustificativa = "C";
        horasJustificaveisReais = horasColuna("bh_qtdcreditoReal");
        horasJustificaveis = coeficienteBH(horasJustificaveisReais);
        descricao = "Pagar hora extra";
    }
    else if (SiglaAcao == "NHE")
    {
        tipoJustificativa = "C";
        const TDateTime extras = horasColuna("qtdhorasextras");
        const TDateTime credito = horasColuna("bh_qtdcreditoReal");
        horasJustificaveisReais = extras + credito.value();
        horasJustificaveis = coeficienteExtra(extras) + coeficienteBH(credito).value();
        descricao = "Não pagar hora extra";
    }
    else
    {
        tipoJustificativa = "N";
        descricao = "Nenhuma...";
    }
    // The hours already justified by the row being edited are on offer again.
    if (fAlteracao && tmpJustificativas->Active() && !tmpJustificativas->IsEmpty() &&
        Trim(tmpJustificativas->FieldByName("acaojustificativa").AsString()) == SiglaAcao)
    {
        horasJustificaveisReais =
            horasJustificaveisReais + tmpJustificativas->FieldByName("qtdHorasAbonoFalta").AsDateTime().value();
        horasJustificaveis =
            horasJustificaveis + tmpJustificativas->FieldByName("qtdHorasAbonoFaltaCoeficiente").AsDateTime().value();
    }
    return descricao;
}

TDateTime TLancamentoJustificativa::getQtdHorasCoeficiente(TDateTime& qtdHorasReais)
{
    try
    {
        TConexaoLease conexao = wPoolConexao().obter(false);
        const int pessoa = idPessoa();
        const TDateTime dia = dataPonto();
        const auto coeficienteExtra = [&](TDateTime horas) {
            return getQtdHorasCoeficienteExtra(*conexao, pessoa, ::getTipoDia(*conexao, *dsEspelhoPonto), horas, dia);
        };
        if (fAlteracao)
            return SiglaAcao == "CBH" || SiglaAcao == "NHE" || SiglaAcao == "PHE" ? coeficienteExtra(qtdHorasReais)
                                                                                  : qtdHorasReais;
        if (SiglaAcao == "CBH")
        {
            const TDateTime extras = horasColuna("qtdhorasextras");
            if (minutos(qtdHorasReais) > minutos(extras))
                qtdHorasReais = extras;
            return coeficienteExtra(qtdHorasReais);
        }
        if (SiglaAcao == "NHE")
        {
            const TDateTime extras = horasColuna("qtdhorasextras");
            if (minutos(qtdHorasReais) < minutos(extras))
                return coeficienteExtra(qtdHorasReais);
            TDateTime resto(qtdHorasReais - extras);
            const TDateTime ponderado =
                coeficienteExtra(extras) + getQtdHorasCoeficienteBH(*conexao, pessoa, dia, resto).value();
            qtdHorasReais = extras + resto.value();
            return ponderado;
        }
        if (SiglaAcao == "PHE")
            return getQtdHorasCoeficienteBH(*conexao, pessoa, dia, qtdHorasReais);
        return qtdHorasReais;
    }
    catch (const std::exception&)
    {
        // A coefficient that cannot be worked out offers nothing rather than a wrong figure.
        return TDateTime();
    }
}

std::string TLancamentoJustificativa::getDescEstagioProc(int idTabJust)
{
    TDataSet& tipos = *getDataSetJustificativas();
    if (!tipos.Locate("id", Variant(int64_t{idTabJust})))
        return "";
    return Trim(tipos.FieldByName("acaojustificativa").AsString()) == "AF" ? "Ação executada antes do processamento"
                                                                           : "Ação executada após o processamento";
}

TDataSet* TLancamentoJustificativa::montarJustificativas()
{
    TConexaoLease conexao = wPoolConexao().obter(false);
    auto q =
        consulta(*conexao, "select tj.nome, tj.acaojustificativa, j.*, 1 selecionado, p.nome gestor from "
                           "pt_justificativas j left join pt_tabela_justificativas tj on tj.id = j.idjustificativa "
                           "left join pessoas p on p.id = j.idpessoaorigem where j.idpessoa = :pessoa and "
                           "j.dataespelhoponto = :dia order by j.id");
    q->ParamByName("pessoa").setValue(Variant(idPessoa()));
    q->ParamByName("dia").setValue(Variant(dataPonto()));
    q->Open();
    tmpJustificativas = copiarParaMemoria(*q);
    for (const char* coluna : {"qtdHorasAbonoFalta", "qtdHorasAbonoFaltaCoeficiente"})
        if (TField* f = tmpJustificativas->FindField(coluna))
            f->DisplayFormat = "t";
    return tmpJustificativas.get();
}

void TLancamentoJustificativa::reiniciarDados()
{
    fIdJustificativa = fIdTabJustificativa = 0;
    horasJustificaveis = horasJustificadas = horasAJustificar = TDateTime();
    tipoJustificativa = "N";
    fObservacao.clear();
    fAlteracao = false;
}

std::vector<TLancamentoJustificativa::TPeriodoGrupo>
TLancamentoJustificativa::periodosDoDia(TADOConnection& conexao) const
{
    auto q = consulta(conexao,
                      "select distinct gp.idGrupoBatimento, pe.id, pe.dataInicio, pe.dataFim, coalesce(pe.fechado, "
                      "'0') <> '1' and coalesce(pe.bloqueado, '0') <> '1' and coalesce(pp.bloqueado, '0') <> '1' "
                      "aberto from pt_grupos_batimentos_pessoas gp join pt_grupos_batimentos g on g.id = "
                      "gp.idGrupoBatimento join pt_periodos pe on pe.idGrupoBatimento = gp.idGrupoBatimento left join "
                      "pt_periodos_pessoas pp on pp.idPeriodo = pe.id and pp.idPessoa = gp.idPessoa where "
                      "gp.idPessoa = :pessoa and pe.dataInicio <= :dia and pe.dataFim >= :dia and gp.dataInicio <= "
                      "pe.dataFim and (gp.dataFim is null or gp.dataFim >= pe.dataInicio) order by pe.id");
    q->ParamByName("pessoa").setValue(Variant(idPessoa()));
    q->ParamByName("dia").setValue(Variant(dataPonto()));
    q->Open();
    std::vector<TPeriodoGrupo> periodos;
    for (q->First(); !q->Eof(); q->Next())
        periodos.push_back({static_cast<int>(q->FieldByName("idGrupoBatimento").AsInteger()),
                            static_cast<int>(q->FieldByName("id").AsInteger()),
                            q->FieldByName("dataInicio").AsDateTime(), q->FieldByName("dataFim").AsDateTime(),
                            q->FieldByName("aberto").AsBoolean()});
    return periodos;
}

void TLancamentoJustificativa::validarDireitos(TADOConnection& conexao, std::vector<std::string>& erros) const
{
    const int pessoa = idPessoa();
    bool permitido = false;
    if (fIdGestor > 0 && pessoa == fIdGestor)
        permitido = primeiroValor(conexao, "select trim(justificarGestor) from portal_configuracao order by 1 limit 1",
                                  {}) == "1";
    else if (fIdGestor > 0)
        permitido = !primeiroValor(conexao,
                                   "select id from equipes_v where idGestor = :gestor and id = :pessoa and id <> "
                                   "idGestor and inativo <> '1' and tipoPessoa <> 'C' limit 1",
                                   {Variant(fIdGestor), Variant(pessoa)})
                         .empty();
    if (!permitido)
    {
        erros.push_back(pessoa == fIdGestor && fIdGestor > 0
                            ? "O portal não permite que o gestor justifique o seu próprio ponto"
                            : "O colaborador não pertence às equipes do gestor");
        return;
    }
    const std::vector<TPeriodoGrupo> periodos = periodosDoDia(conexao);
    if (periodos.empty())
        erros.push_back("Nenhum período de ponto do colaborador contém o dia " +
                        FormatDateTime("dd/mm/yyyy", dataPonto()));
    for (const TPeriodoGrupo& p : periodos)
        if (!p.aberto)
        {
            erros.push_back("O período de ponto do dia " + FormatDateTime("dd/mm/yyyy", dataPonto()) +
                            " está fechado ou bloqueado para o colaborador");
            break;
        }
}

void TLancamentoJustificativa::exigirDireitos() const
{
    TConexaoLease conexao = wPoolConexao().obter(false);
    std::vector<std::string> erros;
    validarDireitos(*conexao, erros);
    if (!erros.empty())
        throw EBaseException(erros.front());
}

std::string TLancamentoJustificativa::validarDono(const TDataSet& linha) const
{
    TDataSet& l = const_cast<TDataSet&>(linha);
    if (l.FieldByName("idPessoaOrigem").IsNull() || l.FieldByName("idPessoaOrigem").AsInteger() != fIdGestor)
        return "Somente as justificativas lançadas por você podem ser alteradas ou excluídas";
    return "";
}

bool TLancamentoJustificativa::validar()
{
    fErrosLanc.clear();
    TConexaoLease conexao = wPoolConexao().obter(false);
    validarDireitos(*conexao, fErrosLanc);
    if (fAlteracao)
    {
        if (!tmpJustificativas->Active() || !tmpJustificativas->Locate("id", Variant(int64_t{fIdJustificativa})))
            fErrosLanc.push_back("A justificativa a alterar não foi encontrada");
        else if (std::string dono = validarDono(*tmpJustificativas); !dono.empty())
            fErrosLanc.push_back(dono);
    }

    if (fIdTabJustificativa == 0)
        fErrosLanc.push_back("Justificativa não informada");
    else
    {
        if (tipoJustificativa != "N")
        {
            if (minutos(horasAJustificar) <= 0)
                fErrosLanc.push_back("Quantidade de horas não informada");
            else if (SiglaAcao != "AF" && minutos(horasAJustificar) > minutos(horasJustificaveis))
            {
                TField& irregularidade = dsEspelhoPonto->FieldByName("irregularidade");
                if (irregularidade.IsNull() || !irregular(IRREG_NAO_PROCESSADO, irregularidade.AsInteger()))
                    fErrosLanc.push_back("A quantidade de horas informada é maior que a quantidade calculada");
            }
        }
        if (SiglaAcao == "CBH" || SiglaAcao == "DBH")
        {
            auto q = consulta(*conexao, "select p.idSindicato, trim(s.bancoHoras) sindicatoBH, trim(p.bancoHoras) "
                                        "pessoaBH from pessoas p left join sindicatos s on s.id = p.idSindicato where "
                                        "p.id = :pessoa");
            q->ParamByName("pessoa").setValue(Variant(idPessoa()));
            q->Open();
            if (q->FieldByName("idSindicato").IsNull())
                fErrosLanc.push_back("O colaborador não está vinculado a um sindicato");
            else if (const std::string bh = q->FieldByName("sindicatoBH").AsString(); bh.empty() || bh == "N")
                fErrosLanc.push_back("O sindicato do colaborador não participa de banco de horas");
            if (const std::string bh = q->FieldByName("pessoaBH").AsString(); bh.empty() || bh == "0")
                fErrosLanc.push_back("O colaborador não participa de banco de horas");
            if (!temBancoHorasAberto(*conexao, idPessoa(), dataPonto()))
                fErrosLanc.push_back("Nenhum banco de horas aberto para processamento");
        }
    }
    if (Trim(fObservacao).empty())
        fErrosLanc.push_back("A observação não foi informada");

    const std::string limite =
        primeiroValor(*conexao,
                      "select extract(epoch from qtdHorasJustificativas - timestamp '1899-12-30')::bigint from "
                      "portal_configuracao where qtdHorasJustificativas is not null order by 1 limit 1",
                      {});
    if (!limite.empty())
    {
        const int minutosLimite = static_cast<int>(std::stoll(limite) / 60);
        const std::string ja = primeiroValor(
            *conexao,
            "select coalesce(sum(extract(epoch from qtdHorasAbonoFalta - timestamp '1899-12-30')), 0)::bigint "
            "from pt_justificativas where idPessoa = :pessoa and dataEspelhoPonto = :dia and "
            "idPessoaOrigem = :gestor",
            {Variant(idPessoa()), Variant(dataPonto()), Variant(fIdGestor)});
        int total = static_cast<int>(std::stoll(ja) / 60) + minutos(horasAJustificarReais);
        if (fAlteracao)
            total -= minutos(horasJustificadas);
        if (minutosLimite < total)
            fErrosLanc.push_back(
                "A quantidade de horas permitida para justificativa diária excedeu, você só pode justificar " +
                FormatDateTime("hh:nn", TDateTime(minutosLimite / 1440.0)));
    }

    if (!fErrosLanc.empty())
        return false;
    // Only a look at the lock: a claim taken here would outlive the launch.
    try
    {
        for (const TPeriodoGrupo& p : periodosDoDia(*conexao))
        {
            std::string usuario, maquina;
            TDateTime desde;
            bool apresentou = false;
            const std::string coletiva = "processamento_ponto_" + std::to_string(p.idPeriodo);
            for (const std::string& rotina : {coletiva, coletiva + "_" + std::to_string(idPessoa())})
                if (!iniciarProcessamento(rotina, usuario, maquina, desde, apresentou, false, "", false))
                    throw TExceptionProcessoPonto(usuario, maquina, desde);
        }
    }
    catch (const TExceptionProcessoPonto& e)
    {
        fErrosLanc.push_back(e.what());
    }
    return true;
}

template <typename F> void TLancamentoJustificativa::executarAcao(const std::string& prefixo, F&& acao)
{
    TConexaoLease conexao = wPoolConexao().obter(false);
    log(prefixo + " - Iniciando processamento");
    // The collective lock of each period of the day is only checked; the employee's is taken, and nests with the
    // recalculation's own claim.
    std::vector<std::string> travas;
    const auto liberar = [&] {
        for (auto it = travas.rbegin(); it != travas.rend(); ++it)
            finalizarProcessamento(*it);
        travas.clear();
    };
    try
    {
        std::set<int> vistos;
        for (const TPeriodoGrupo& p : periodosDoDia(*conexao))
            if (vistos.insert(p.idPeriodo).second)
            {
                iniciarProcessamentoPonto(true, p.idPeriodo, idPessoa());
                travas.push_back("processamento_ponto_" + std::to_string(p.idPeriodo) + "_" +
                                 std::to_string(idPessoa()));
            }
    }
    catch (...)
    {
        liberar();
        throw;
    }

    const std::string id = conexao->getId();
    log(prefixo + " - Processamento ok. Abrindo transação na conexão ID " + id);
    const bool jaTransacionada = conexao->InTransaction();
    try
    {
        TTransacao transacao(*conexao);
        log(prefixo + (jaTransacionada ? " - Conexão ID " + id + " já transacionada"
                                       : " - Transação iniciada na conexão ID " + id));
        acao(*conexao);
        transacao.confirmar();
    }
    catch (const TExceptionProcessoPontoMensagem&)
    {
        liberar();
        throw;
    }
    catch (const std::exception& e)
    {
        log(prefixo + " [! FALHA !] - " + e.what());
        liberar();
        if (dynamic_cast<const TExceptionProcessoPonto*>(&e))
            throw;
        throw EBaseException(e.what(), e);
    }
    liberar();
}

bool TLancamentoJustificativa::lancarJustificativa(const std::string& observacao, bool calcularPonto)
{
    fObservacao = observacao;
    const bool valido = validar();
    log(std::string(PREFIXO_LANCAR) + " (Início)");
    if (!valido)
    {
        log(std::string(PREFIXO_LANCAR) + " (Término)");
        return false;
    }
    log(std::string(PREFIXO_LANCAR) + " - Justificativa pode ser lançada");

    TDataSet& tipos = *getDataSetJustificativas();
    tipos.Locate("id", Variant(int64_t{fIdTabJustificativa}));
    const std::string nomeTipo = tipos.FieldByName("nome").AsString();
    const bool semHoras = tipoJustificativa == "N";
    const TDateTime reais = semHoras ? TDateTime() : horasAJustificarReais;
    const TDateTime ponderadas = semHoras ? TDateTime() : horasAJustificar;
    try
    {
        executarAcao(PREFIXO_LANCAR, [&](TADOConnection& conexao) {
            log(std::string(PREFIXO_LANCAR) + " - Justificando...");
            auto q =
                consulta(conexao, fAlteracao ? "update pt_justificativas set idJustificativa = :tipo, idPessoaOrigem = "
                                               ":gestor, idUsuario = :usuario, observacao = :observacao, "
                                               "qtdHorasAbonoFalta = :reais, qtdHorasAbonoFaltaCoeficiente = "
                                               ":ponderadas where id = :id and idPessoa = :pessoa and dataEspelhoPonto "
                                               "= :dia returning id"
                                             : "insert into pt_justificativas (idPessoa, idJustificativa, "
                                               "idPessoaOrigem, idUsuario, observacao, dataEspelhoPonto, dataCadastro, "
                                               "qtdHorasAbonoFalta, qtdHorasAbonoFaltaCoeficiente) values (:pessoa, "
                                               ":tipo, :gestor, :usuario, :observacao, :dia, :cadastro, :reais, "
                                               ":ponderadas) returning id");
            q->ParamByName("pessoa").setValue(Variant(idPessoa()));
            q->ParamByName("tipo").setValue(Variant(fIdTabJustificativa));
            q->ParamByName("gestor").setValue(fIdGestor > 0 ? Variant(fIdGestor) : Variant::Null());
            q->ParamByName("usuario").setValue(fIdUsuario > 0 ? Variant(fIdUsuario) : Variant::Null());
            q->ParamByName("observacao").setValue(Trim(fObservacao).empty() ? Variant::Null() : Variant(fObservacao));
            q->ParamByName("dia").setValue(Variant(dataPonto()));
            q->ParamByName("reais").setValue(Variant(reais));
            q->ParamByName("ponderadas").setValue(Variant(ponderadas));
            if (fAlteracao)
                q->ParamByName("id").setValue(Variant(fIdJustificativa));
            else
                q->ParamByName("cadastro").setValue(Variant(Date()));
            q->Open();
            if (q->IsEmpty())
                throw EBaseException("A justificativa a alterar não foi encontrada");
            const int idLinha = static_cast<int>(q->Fields(0).AsInteger());
            log(std::string(PREFIXO_LANCAR) + " - Justificado.");

            TLog auditoria(fAlteracao ? "ALT" : "INC", fNomeClasseOwner, "pt_justificativas",
                           std::to_string(idPessoa()));
            auditoria.addDetalhe(fTitulo, fDadosColaborador,
                                 "Justif.: " + nomeTipo + (semHoras ? "" : " - Qtd Hrs: " + horasTexto(ponderadas)) +
                                     " - Data: " + FormatDateTime("dd/mm/yyyy", dataPonto()));
            gravarAuditoria(conexao, auditoria, PREFIXO_LANCAR, [this](const std::string& l) { log(l); });

            if (calcularPonto)
            {
                log(std::string(PREFIXO_LANCAR) + " - Recalculando espelho de ponto...");
                recalcularEspelhoPonto(conexao);
                log(std::string(PREFIXO_LANCAR) + " - Espelho de ponto recalculado.");
            }
            if (!semHoras)
            {
                // The recalculation may have rewritten the row's hours: what the manager launched stands.
                auto r = consulta(conexao, "update pt_justificativas set qtdHorasAbonoFalta = :reais, "
                                           "qtdHorasAbonoFaltaCoeficiente = :ponderadas where id = :id and "
                                           "(qtdHorasAbonoFalta is distinct from :reais or "
                                           "qtdHorasAbonoFaltaCoeficiente is distinct from :ponderadas)");
                r->ParamByName("reais").setValue(Variant(reais));
                r->ParamByName("ponderadas").setValue(Variant(ponderadas));
                r->ParamByName("id").setValue(Variant(idLinha));
                r->ExecSQL();
            }
            log(std::string(PREFIXO_LANCAR) + " - Finalizando processamento");
        });
    }
    catch (const TExceptionProcessoPontoMensagem&)
    {
        return false;
    }
    montarJustificativas();
    getAcaoJustificativa(0);
    reiniciarDados();
    log(std::string(PREFIXO_LANCAR) + " - Processamento finalizado com sucesso");
    log(std::string(PREFIXO_LANCAR) + " (Término)");
    return true;
}

void TLancamentoJustificativa::excluirJustificativa(int idJustificativa, bool calcularPonto)
{
    // Only a row of the day as the page shows it can go, and it names what goes in the audit record.
    if (!tmpJustificativas->Active() || !tmpJustificativas->Locate("id", Variant(int64_t{idJustificativa})))
        throw EBaseException("A justificativa a excluir não foi encontrada");
    if (std::string dono = validarDono(*tmpJustificativas); !dono.empty())
        throw EBaseException(dono);
    const std::string detalhe = "Justif.: " + tmpJustificativas->FieldByName("nome").AsString() + " - Qtd Hrs: " +
                                horasTexto(tmpJustificativas->FieldByName("qtdhorasabonofalta").AsDateTime());
    exigirDireitos();
    executarAcao(PREFIXO_EXCLUIR, [&](TADOConnection& conexao) {
        TLog auditoria("EXC", fNomeClasseOwner, "pt_justificativas", std::to_string(idPessoa()));
        auto q = consulta(conexao, "delete from pt_justificativas where id = :id");
        q->ParamByName("id").setValue(Variant(idJustificativa));
        q->ExecSQL();
        auditoria.addDetalhe(fTitulo, fDadosColaborador, detalhe);
        gravarAuditoria(conexao, auditoria, PREFIXO_EXCLUIR, [this](const std::string& l) { log(l); });
        if (calcularPonto)
            recalcularEspelhoPonto(conexao);
    });
    montarJustificativas();
}

void TLancamentoJustificativa::excluirVariasJustificativas(bool calcularPonto)
{
    std::vector<std::pair<int, std::string>> excluir;
    for (tmpJustificativas->First(); !tmpJustificativas->Eof(); tmpJustificativas->Next())
    {
        if (tmpJustificativas->FieldByName("selecionado").AsInteger() != 1)
            continue;
        if (std::string dono = validarDono(*tmpJustificativas); !dono.empty())
            throw EBaseException(dono);
        excluir.emplace_back(static_cast<int>(tmpJustificativas->FieldByName("id").AsInteger()),
                             "Justif.: " + tmpJustificativas->FieldByName("nome").AsString() + " - Qtd Hrs: " +
                                 horasTexto(tmpJustificativas->FieldByName("qtdhorasabonofalta").AsDateTime()));
    }
    tmpJustificativas->First();
    if (excluir.empty())
        return;
    exigirDireitos();
    executarAcao(PREFIXO_EXCLUIR, [&](TADOConnection& conexao) {
        TLog auditoria("EXC", fNomeClasseOwner, "pt_justificativas", std::to_string(idPessoa()));
        auto q = consulta(conexao, "delete from pt_justificativas where id = :id");
        for (const auto& [id, detalhe] : excluir)
        {
            auditoria.addDetalhe(fTitulo, fDadosColaborador, detalhe);
            q->ParamByName("id").setValue(Variant(id));
            q->ExecSQL();
        }
        if (calcularPonto)
            recalcularEspelhoPonto(conexao);
        gravarAuditoria(conexao, auditoria, PREFIXO_EXCLUIR, [this](const std::string& l) { log(l); });
    });
    montarJustificativas();
    getAcaoJustificativa(0);
}

void TLancamentoJustificativa::recalcularEspelhoPonto()
{
    TConexaoLease conexao = wPoolConexao().obter(false);
    recalcularEspelhoPonto(*conexao);
}

void TLancamentoJustificativa::recalcularEspelhoPonto(TADOConnection& conexao)
{
    try
    {
        for (const TPeriodoGrupo& p : periodosDoDia(conexao))
        {
            // The period that holds the day, whatever month the session's clock competence is.
            TCalculoPonto calculo(conexao, p.idPeriodo, p.inicio, p.fim);
            calculo.setColaborador(idPessoa());
            calculo.setIndividual(true);
            calculo.setGrupoBatimento(std::to_string(p.idGrupo));
            calculo.SetForcarPeriodoAtual(false);
            calculo.processar();
        }
    }
    catch (const TExceptionProcessoPonto&)
    {
        throw;
    }
    catch (const std::exception& e)
    {
        throw EBaseException(e.what(), e);
    }
}
