#pragma once
// The schema catalogue of the HR suite: every table, key, index and view that the portal may name, declared in one
// fixed order. The core steps live in the files uEstruturaRH_*.cpp of this folder; each module step has a file of its
// own (uEstruturaModulo_*.cpp) with the members it fills in uEstruturaRHModulos.h.
#include <string>
#include <vector>

#include "uEstruturaAbstract.h"
#include "uEstruturaRHMembros.h"
#include "uEstruturaRHModulos.h"

// Kept apart because the eSocial side of the suite derives its own catalogue from it; the portal adds nothing here.
class TEstrutura_eSocial : public TEstruturaAbstract
{
};

struct TEstruturasMontadas
{
    bool estruturaFolha = false;
    bool estruturaMedicina = false;
    bool estruturaBeneficio = false;
    bool estruturaCargoSalarios = false;
    bool estruturaPonto = false;
    bool estruturaGestaoPessoas = false;
    bool estruturaSelecao = false;
    bool estruturaTreinamento = false;
};

// One row of custom_campos: a column that the installation added to a table of its own accord.
struct TCampoCustom
{
    std::string nome;
    std::string tipo;
    std::string valorDefault;
    std::string descricao;
    std::string tabela;
    int tamanho = 0;
    int precisao = 0;
};

class TEstruturaRH : public TEstrutura_eSocial, public TMembrosRH, public TMembrosModulos
{
public:
    TEstruturaRH();

    // User-defined columns, views, people-column copies and temporary tables, the columns read from custom_campos
    // through the query builder. The catalogue must already be in dbStruct.
    void montarCamposExtras() override;
    // The same with the rows given.
    void montarCamposExtras(const std::vector<TCampoCustom>& linhas);

    TEstruturasMontadas estruturasMontadas;

    // Build steps, in the order the constructor runs them.
    void montarEstrutura();
    void ParteGeral();
    void montarEstruturaSindicatos();
    void montarEstruturaPessoas();
    void montarEstrutura2();
    void montarEstruturaFolha();
    void montarEstruturaMedicina();
    void montarEstruturaBeneficio();
    void montarEstruturaCargoSalario();
    void montarEstruturaPontoEletronico();
    void montarEstruturaGestaoPessoas();
    void montarEstruturaSelecao();
    void montarEstruturaTreinamento();
    void montarPosEstrutura();
    void montarTabelasHistoricas();
    void montarEstruturaSagres();
    void montarIntegracaoQDM();
    void montarEstruturaTuvex();
    void montarEstruturaAuxiliarPessoas();
    void montarTabelas_eSocial();
    void MontarViewsPosCamposExtras();
    void montarTabelasTemporarias();

private:
    // The stretches of montarEstrutura after ParteGeral, one per group of tables.
    void montarNucleoFeriadosLotacoes();
    void montarNucleoSubtabelasPessoas();
    void montarNucleoEstabelecimentos();
    void montarNucleoRelatoriosQuestionarios();
    void montarTabelasAuxPessoas();
    void montarTabelasAuxPessoasSemVinculo();
    void montarViewsConsultas();
    void montarViewsBancoHoras();
    void aplicarCampoCustom(const TCampoCustom& linha, TTabela*& anterior);
};
