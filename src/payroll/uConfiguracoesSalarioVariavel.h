#pragma once
// Whether a variable-pay event enters a person's averages for one purpose ("3" 13th salary, "F" vacation, "R"
// termination, "S" maternity pay, "T" work accident): the configuration's switch per purpose, its exclusion formula,
// and the positions and functions to which an event is restricted per payment group.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TADOConnection;
class TADOQuery;
class IFormulaContexto;

class TConfiguracoesSalarioVariavel
{
public:
    // `contexto` serves the exclusion formula; `mes`/`ano` are the competence it is evaluated in (0 takes the payroll
    // competence).
    TConfiguracoesSalarioVariavel(TADOConnection& conexao, IFormulaContexto* contexto, char aplicacao = 0, int mes = 0,
                                  int ano = 0);
    ~TConfiguracoesSalarioVariavel();

    void setAplicacao(char aplicacao) { fAplicacao = aplicacao; }
    // A purpose given replaces the stored one first. An exclusion formula that cannot be parsed raises, with its
    // code, instead of excluding everybody.
    bool calcularEvento(int idPessoa, const std::string& evento, char aplicacao = 0);
    bool utilizarApenasMedia(int idPessoa, char aplicacao = 0);

private:
    struct TRestricao
    {
        std::string evento, codigo; // the position's or function's code
        std::optional<long long> grupo;
    };
    void carregar();
    void carregarPessoa(int idPessoa);
    bool aplicarFiltro() const;
    bool validarFormula();
    static bool permitido(const std::vector<TRestricao>& lista, const std::string& evento, const std::string& codigo,
                          std::optional<long long> grupo);

    TADOConnection& fConexao;
    IFormulaContexto* fContexto;
    char fAplicacao;
    int fMes, fAno;
    bool fCarregado = false;
    std::optional<std::map<std::string, std::string>> fConfig; // the configuration row, by lower-case column
    std::string fCodFormula, fFormula;
    std::vector<TRestricao> fCargos, fFuncoes;
    std::unique_ptr<TADOQuery> queryPessoas;
    int fIdPessoa = 0;
};
