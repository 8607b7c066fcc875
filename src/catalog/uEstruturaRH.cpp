// The catalogue's build order. Each step may refer only to tables declared by the steps before it, so the order is
// fixed: general tables first (everything points at them), then the core and people tables, the modules, and last
// the tables derived from all of those.
#include "uEstruturaRH.h"

#include <memory>

#include "CustomQuery.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "uTabelasHistoricas.h"

TEstruturaRH::TEstruturaRH()
{
    montarEstrutura();
    montarEstrutura2();
    estruturasMontadas = TEstruturasMontadas{};
    montarEstruturaFolha();
    montarEstruturaMedicina();
    montarEstruturaBeneficio();
    montarEstruturaCargoSalario();
    montarEstruturaPontoEletronico();
    montarEstruturaGestaoPessoas();
    montarEstruturaSelecao();
    montarEstruturaTreinamento();
    montarPosEstrutura();
    montarTabelasHistoricas();
    montarEstruturaSagres();
    montarIntegracaoQDM();
    montarEstruturaTuvex();
    montarEstruturaAuxiliarPessoas();
    montarTabelas_eSocial();
}

void TEstruturaRH::montarEstrutura()
{
    fEstrutura->addModulo("RH");
    ParteGeral();
    montarNucleoFeriadosLotacoes();
    montarEstruturaPessoas();
    montarNucleoSubtabelasPessoas();
    montarNucleoEstabelecimentos();
    montarNucleoRelatoriosQuestionarios();
}

// The workflow integration is never on in this portal: its settings table is read through a connection nothing
// configures, so the check always answers no and the sync triggers are not declared.
void TEstruturaRH::montarIntegracaoQDM() {}

// The query builder finds custom_campos in the process's catalogue, which this one already is when the portal calls
// this; the rows come in the order the database gives them.
void TEstruturaRH::montarCamposExtras()
{
    TQueryBuilder builder("custom_campos", "cc", true);
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    std::vector<TCampoCustom> linhas;
    for (q->First(); !q->Eof(); q->Next())
        linhas.push_back({q->FieldByName("nome").AsString(), q->FieldByName("tipo").AsString(),
                          q->FieldByName("valorDefault").AsString(), q->FieldByName("descricao").AsString(),
                          q->FieldByName("tabela").AsString(), static_cast<int>(q->FieldByName("tamanho").AsInteger()),
                          static_cast<int>(q->FieldByName("precisao").AsInteger())});
    montarCamposExtras(linhas);
}

void TEstruturaRH::aplicarCampoCustom(const TCampoCustom& linha, TTabela*& anterior)
{
    if (linha.tipo.empty() || linha.tipo[0] < 'A' || linha.tipo[0] > 'N')
        return; // not a column type: the table's check constraint keeps such rows out, and they add nothing
    const TTipo tipo = static_cast<TTipo>(linha.tipo[0] - 'A');
    std::string padrao = linha.valorDefault;
    if (linha.tipo[0] == 'M' || linha.tipo[0] == 'D')
        padrao = StringReplace(padrao, ",", ".", true);

    std::unique_ptr<TCampo> campo;
    if (linha.tamanho == 0 && linha.precisao == 0)
        campo = std::make_unique<TCampo>(linha.nome, linha.descricao, tipo, tcNull, padrao);
    else if (linha.precisao != 0)
        campo = std::make_unique<TCampo>(linha.nome, linha.descricao, tipo, linha.tamanho, linha.precisao, tcNull,
                                         padrao);
    else
        campo = std::make_unique<TCampo>(linha.nome, linha.descricao, tipo, linha.tamanho, tcNull, padrao);

    if (!anterior || anterior->getNome() != linha.tabela)
        anterior = fEstrutura->getTabela(linha.tabela);
    TTabela* tabela = anterior;
    if (!tabela)
        return;
    std::unique_ptr<TCampo> copia = campo->clone();
    tabela->addCampo(std::move(campo), true);
    for (const auto& entrada : TABELAS_HISTORICAS)
    {
        if (entrada.tabelaOriginal != linha.tabela)
            continue;
        if (TTabela* hist = fEstrutura->getTabela(entrada.tabelaHistorica))
            hist->addCampo(std::move(copia), true, true);
        break;
    }
}

void TEstruturaRH::montarCamposExtras(const std::vector<TCampoCustom>& linhas)
{
    TTabela* anterior = nullptr;
    for (const auto& linha : linhas)
        aplicarCampoCustom(linha, anterior);

    MontarViewsPosCamposExtras();

    TTabela* pessoasTab = fEstrutura->getTabela("pessoas");
    if (pessoasTab)
    {
        if (TTabela* aber = fEstrutura->getTabela("fp_aber_movimentacoes"))
            aber->addCampos(pessoasTab->getCampos());
        if (TTabela* integ = fEstrutura->getTabela("fp_int_colaborador"))
            integ->addCampos(pessoasTab->getCamposAdicionais(), true);
    }

    montarTabelasTemporarias();
}
