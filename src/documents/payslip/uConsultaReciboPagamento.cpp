#include "uConsultaReciboPagamento.h"

#include "ADOQuery.h"
#include "CalculoPrevidencia.h"
#include "Constantes.h"
#include "CustomQuery.h"
#include "Database.h"
#include "Formatacao.h"
#include "QueryBuilder.h"
#include "Tabela.h"
#include "Texto.h"
#include "TextoExibicao.h"
#include "uCompetencia.h"
#include "uContextoPortal.h"
#include "uEstruturaAbstract.h"
#include "uProcesso.h"
#include "uRegimeEmpresa.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

class TQueryRecibo : public TADOQuery
{
public:
    using TADOQuery::TADOQuery;
    using TDataSet::forma;
};

namespace
{
// The person kinds a payslip is printed for: employees, statutory and retired servants, pensioners.
const char* const TIPOS_PESSOA = "'F', 'S', 'T', 'P'";

const char* const BASES_IMPRESSAS =
    "and ( e.tipo <> 'B' or e.codigo in ('PROV', 'DESC', 'TLIQ','FGNO','FG13','IRPL', 'IRPB',"
    " 'IRLN','IRLF','IRL3','IRBN','IRBF','IRB3','PSNO','PS13','PSFE',"
    " 'PPNO','PP13','PPFE','IRNO','IRFE','IR13','DSNO','DSFE','DS13',"
    " 'DLNO','DLFE','DL13') )";

std::string arrayIds(const std::vector<int>& ids)
{
    std::string s = "{";
    for (size_t i = 0; i < ids.size(); ++i)
        s += (i ? "," : "") + std::to_string(ids[i]);
    return s + "}";
}

std::string strZero(int valor, int digitos)
{
    char s[16];
    std::snprintf(s, sizeof s, "%0*d", digitos, valor);
    return s;
}

void copiarCampos(TDataSet& origem, TDataSet& destino)
{
    for (int i = 0; i < destino.FieldCount(); ++i)
    {
        TField& d = destino.Fields(i);
        if (TField* o = origem.FindField(d.FieldName()))
            d.setValue(o->Value());
    }
}

struct TTotalResumo
{
    Currency vantagem;
    Currency desconto;
    int recibos = 0;
};
} // namespace

TModeloContraCheque modeloContraChequePorArquivo(const std::string& nomeArquivo)
{
    if (nomeArquivo == "RptContraChequeVertical")
        return mcVertical;
    if (nomeArquivo == "RptContraChequeEspelho")
        return mcEspelho;
    if (nomeArquivo == "RptContraChequeComplementar")
        return mcComplementar;
    if (nomeArquivo == "RptContraChequeRateado")
        return mcRateado;
    return mcHorizontal;
}

TConsultaReciboPagamento::TConsultaReciboPagamento(TADOConnection& conexao) : fConexao(conexao)
{
    tamanhoCCusto = getTamanhoCentroCusto();
    fCaseCentroCusto = "case when y.codCentroCusto is null then ( case when p.codCentroCusto is null then "
                       "dd.codCentroCusto else p.codCentroCusto end ) else y.codCentroCusto end";
}

TConsultaReciboPagamento::~TConsultaReciboPagamento() = default;

int TConsultaReciboPagamento::getIdOrdemVerba(const std::string& tipoVerba)
{
    switch (tipoVerba.empty() ? ' ' : tipoVerba[0])
    {
    case 'V':
        return 1;
    case 'D':
        return 2;
    case 'I':
        return 3;
    default:
        return 0;
    }
}

namespace
{
// The cost-centre mask in the report's edit-mask form, or empty when none is configured.
std::string mascaraCentroCusto(TADOConnection& conexao)
{
    TQueryBuilder b("fp_parametros_gerais");
    b.setConexaoInterna(&conexao);
    b.setFields("mascaraCentroCusto");
    const auto q = b.CreateQuery(true);
    if (q->IsEmpty() || q->FieldByName("mascaraCentroCusto").IsNull())
        return "";
    return StringReplace(q->FieldByName("mascaraCentroCusto").AsString(), ".", "\\.", rfReplaceAll) + ";0; ";
}
} // namespace

int TConsultaReciboPagamento::getTamanhoCentroCusto()
{
    std::string mascara = mascaraCentroCusto(fConexao);
    if (mascara.empty())
        return 0;
    mascara = mascara.substr(0, mascara.find(';'));
    return Length(mascara) - static_cast<int>(std::count(mascara.begin(), mascara.end(), '.'));
}

TDataSet* TConsultaReciboPagamento::getQueryResumoComplementar()
{
    return fModelo == mcComplementar ? &tmpResumoComplementar : nullptr;
}

std::unique_ptr<TQueryRecibo> TConsultaReciboPagamento::abrir(TQueryBuilder& builder, bool bcd, bool planoGenerico)
{
    builder.setConexaoInterna(&fConexao);
    auto q = std::make_unique<TQueryRecibo>(&fConexao);
    q->setSQL(builder.getInstruction());
    q->setEnableBCD(bcd);
    q->setPlanoGenerico(planoGenerico);
    const std::string ids = arrayIds(procIDs), pessoas = arrayIds(pessoasFiltradas());
    for (TParam& p : q->Parameters())
        p.setValue(Variant(SameText(p.Name(), "ids") ? ids : pessoas));
    if (fAoConsultar)
        fAoConsultar(*q);
    q->Open();
    return q;
}

void TConsultaReciboPagamento::setProcIds(const std::vector<int>& procIds)
{
    procIDs = procIds;
    if (fModelo != mcComplementar || procIds.empty())
        return;
    TQueryBuilder b("fp_processos");
    b.setFields("idCompetencia, idGrupoPagamento");
    b.addWhere("id = any(cast(:ids as int[])) and processo = 'fol'");
    const auto q = abrir(b);
    if (q->IsEmpty())
        return;
    std::vector<int> competencias, grupos;
    for (q->First(); !q->Eof(); q->Next())
    {
        competencias.push_back(static_cast<int>(q->FieldByName("idCompetencia").AsInteger()));
        grupos.push_back(static_cast<int>(q->FieldByName("idGrupoPagamento").AsInteger()));
    }
    TQueryBuilder c("fp_processos");
    c.setFields("id");
    c.addWhere("idcompetencia = any(cast('" + arrayIds(competencias) +
               "' as int[])) and idgrupopagamento = any(cast('" + arrayIds(grupos) +
               "' as int[])) and processo = 'cfo'");
    c.setOrderBy("id");
    for (const auto r = abrir(c); !r->Eof(); r->Next())
        procIDs.push_back(static_cast<int>(r->FieldByName("id").AsInteger()));
}

bool TConsultaReciboPagamento::filtraPorPessoa() const
{
    return fPorColaborador && (idPessoa >= 1 || !fColabSelecionados.empty());
}

std::vector<int> TConsultaReciboPagamento::pessoasFiltradas() const
{
    if (idPessoa >= 1 && fColabSelecionados.size() <= 1)
        return {idPessoa};
    return fColabSelecionados;
}

// The person filter, bound; the ranges of codes, quoted.
std::string TConsultaReciboPagamento::filtroPessoas(const std::string& campo) const
{
    if (filtraPorPessoa())
        return " and " + campo + " = any(cast(:pessoas as int[]))";
    std::string s;
    if (!Trim(departamentoInicial).empty() && !Trim(departamentoFinal).empty())
        s += " and ( p.codDepartamento >= " + QuotedStr(departamentoInicial) +
             " and p.codDepartamento <= " + QuotedStr(departamentoFinal) + ")";
    else if (!Trim(CCustoInicial).empty() && !Trim(CCustoFinal).empty())
        s += " and ( p.codCentroCusto >= " + QuotedStr(CCustoInicial) +
             " and p.codCentroCusto <= " + QuotedStr(CCustoFinal) + ")";
    if (fTipoQuebraPrincipal == tpUnidadeNegocio)
        s += " and ( p.codUnidadeNegocio >= " + QuotedStr(unidadeInicial) +
             " and p.codUnidadeNegocio <= " + QuotedStr(unidadeFinal) + ")";
    else if (fAgruparHieraquia)
        s += " and ( p.codHierarquia >= " + QuotedStr(hierarquiaInicial) +
             " and p.codHierarquia <= " + QuotedStr(hierarquiaFinal) + ")";
    else
        s += " and p.codHierarquia = " + QuotedStr(hierarquiaInicial);
    return s;
}

namespace
{
TFieldDef definicao(const std::string& nome, TFieldType tipo, int tamanho = 0)
{
    TFieldDef d;
    d.nome = nome;
    d.tipo = tipo;
    d.tamanho = tamanho;
    return d;
}

// The header rows' shapes, the payslip's and the back page's, laid out from a people statement's shape: its columns
// (a name the statement repeats, p.* after the process's own values, keeps its first column), the payment date and
// certificate, and for the payslip its totals and texts.
struct TFormasCabecalho
{
    std::weak_ptr<const TFormaDataSet> principal;
    std::shared_ptr<const TFormaDataSet> contraCheque, verso;
};

std::shared_ptr<const TFormasCabecalho> fazerFormasCabecalho(const std::shared_ptr<const TFormaDataSet>& principal)
{
    std::vector<TFieldDef> defs;
    const std::vector<TFieldDef>& colunas = principal->definicoes();
    for (size_t i = 0; i < colunas.size(); ++i)
        if (principal->indice(colunas[i].nome) == static_cast<int>(i))
            defs.push_back(definicao(colunas[i].nome, colunas[i].tipo, colunas[i].tamanho));
    defs.push_back(definicao("datapagamento", TFieldType::ftDate));
    defs.push_back(definicao("certificado", TFieldType::ftString, 15));
    auto f = std::make_shared<TFormasCabecalho>();
    f->principal = principal;
    f->verso = std::make_shared<const TFormaDataSet>(defs);
    for (const auto& [nome, tipo, tamanho] : std::initializer_list<std::tuple<const char*, TFieldType, int>>{
             {"tot_vencimento", TFieldType::ftFloat, 0},
             {"tot_desconto", TFieldType::ftFloat, 0},
             {"valor_liquido", TFieldType::ftFloat, 0},
             {"sal_cont_inss", TFieldType::ftFloat, 0},
             {"base_fgts", TFieldType::ftFloat, 0},
             {"fgts_mes", TFieldType::ftFloat, 0},
             {"base_irrf", TFieldType::ftFloat, 0},
             {"datainicio", TFieldType::ftDate, 0},
             {"datafim", TFieldType::ftDate, 0},
             {"mensagem", TFieldType::ftMemo, 0},
             {"totalResumoVantagens", TFieldType::ftFloat, 0},
             {"totalResumoDescontos", TFieldType::ftFloat, 0},
             {"saldoBancoHorasInfo", TFieldType::ftString, 200},
             {"saldoBancoHorasValor", TFieldType::ftString, 200},
             {"indCopia", TFieldType::ftInteger, 0},
             {"numRecibo", TFieldType::ftString, 2}})
        defs.push_back(definicao(nome, tipo, tamanho));
    f->contraCheque = std::make_shared<const TFormaDataSet>(std::move(defs));
    return f;
}

// Made once per people statement's shape (a connection keeps one per prepared statement) and shared by the payslips
// built from it; those of shapes no longer kept are dropped when another is made.
std::shared_ptr<const TFormasCabecalho> formasCabecalho(const std::shared_ptr<const TFormaDataSet>& principal)
{
    static std::mutex trava;
    static std::vector<std::shared_ptr<const TFormasCabecalho>> feitas;
    const std::lock_guard<std::mutex> travado(trava);
    for (const auto& f : feitas)
        if (f->principal.lock() == principal)
            return f;
    std::erase_if(feitas, [](const auto& f) { return f->principal.expired(); });
    feitas.push_back(fazerFormasCabecalho(principal));
    return feitas.back();
}
} // namespace

void TConsultaReciboPagamento::criarDataSets(TQueryRecibo& principal)
{
    if (fDataSetsCriados)
    {
        limparDataSets();
        return;
    }
    const auto formas = formasCabecalho(principal.forma());
    tmpContraCheque.CreateDataSet(formas->contraCheque);
    tmpClienteVerso.CreateDataSet(formas->verso);
    tmpVerbas.addFieldDef("codHierarquia", TFieldType::ftString, 15);
    tmpVerbas.addFieldDef("id", TFieldType::ftInteger);
    tmpVerbas.addFieldDef("idProcesso", TFieldType::ftString, 15);
    tmpVerbas.addFieldDef("tipoFolha", TFieldType::ftString, 3);
    tmpVerbas.addFieldDef("evento", TFieldType::ftString, 4);
    tmpVerbas.addFieldDef("tipo", TFieldType::ftString, 1);
    tmpVerbas.addFieldDef("nome", TFieldType::ftString, 50);
    tmpVerbas.addFieldDef("referencia", TFieldType::ftFloat);
    tmpVerbas.addFieldDef("complemento", TFieldType::ftString, 10);
    tmpVerbas.addFieldDef("valor", TFieldType::ftFloat);
    tmpVerbas.addFieldDef("idPessoa", TFieldType::ftInteger);
    tmpVerbas.addFieldDef("idOrdemVerba", TFieldType::ftInteger);
    tmpResumoComplementar.addFieldDef("id", TFieldType::ftInteger);
    tmpResumoComplementar.addFieldDef("idPessoa", TFieldType::ftInteger);
    tmpResumoComplementar.addFieldDef("idProcesso", TFieldType::ftInteger);
    tmpResumoComplementar.addFieldDef("indCopia", TFieldType::ftInteger);
    tmpResumoComplementar.addFieldDef("nomeVantagem", TFieldType::ftString, 50);
    tmpResumoComplementar.addFieldDef("valorVantagem", TFieldType::ftCurrency);
    tmpResumoComplementar.addFieldDef("nomeDesconto", TFieldType::ftString, 50);
    tmpResumoComplementar.addFieldDef("valorDesconto", TFieldType::ftCurrency);
    tmpResumoComplementar.addFieldDef("valorLiquido", TFieldType::ftCurrency);
    for (TDataSet* ds : std::initializer_list<TDataSet*>{&tmpVerbas, &tmpResumoComplementar})
        ds->CreateDataSet();
    fDataSetsCriados = true;
}

void TConsultaReciboPagamento::limparDataSets()
{
    for (TDataSet* ds :
         std::initializer_list<TDataSet*>{&tmpContraCheque, &tmpVerbas, &tmpClienteVerso, &tmpResumoComplementar})
    {
        ds->setFiltered(false);
        ds->setIndexFieldNames("");
        for (ds->First(); !ds->IsEmpty();)
            ds->Delete();
    }
}

namespace
{
// A header field's value: the field of that number of the process or of the people statement (-1: none).
struct TOrigemCampo
{
    bool doProcesso = false;
    int indice = -1;
};
} // namespace

// The state of one build.
struct TConsultaReciboPagamento::TBuild
{
    std::string baseIR, basePrev, prev13, prevFerias;
    bool baseIrDeduzida = false;
    std::unique_ptr<TProcesso> processo;
    Currency teto;
    // Where each header field's value comes from, found at the first header row.
    std::shared_ptr<const std::vector<TOrigemCampo>> origens;
    // Walks the base events of the person and process that follow the lines.
    TBases somarBases(TDataSet& eventos, const std::function<bool()>& naPessoa, int idProc, TADOConnection& conexao);
};

TConsultaReciboPagamento::TBases TConsultaReciboPagamento::TBuild::somarBases(TDataSet& eventos,
                                                                              const std::function<bool()>& naPessoa,
                                                                              int idProc, TADOConnection& conexao)
{
    TBases t;
    auto& acumulado = t.acumulado;
    Currency irMensal, irFerias, ir13;
    if (naPessoa() && (!processo || processo->Id() != idProc))
    {
        processo = std::make_unique<TProcesso>(idProc, conexao);
        teto = TPrevidencia(processo->Ano(), processo->Mes(), conexao).teto;
    }
    const bool antesMaio2023 = processo && processo->DataPagamento() < EncodeDate(2023, 5, 1);
    for (; naPessoa(); eventos.Next())
    {
        const std::string ev = eventos.FieldByName("evento").AsString();
        const Currency valor = eventos.FieldByName("valor").AsCurrency();
        for (const std::string& nome :
             {std::string("PROV"), std::string("TLIQ"), baseIR, basePrev, std::string("FMES"), std::string("DESC")})
            if (ev == nome)
                acumulado[nome] += valor;
        if (ev == basePrev || ev == prev13 || ev == prevFerias)
            t.inss += valor;
        else if (ev == "FGNO" || ev == "FG13")
        {
            t.baseFgts += eventos.FieldByName("referencia").AsCurrency();
            t.fgtsMes += valor;
        }
        if (baseIrDeduzida && antesMaio2023)
        {
            if (ev == "IRLN" || ev == "IRPL")
                irMensal += valor;
            else if (ev == "IRLF")
                irFerias += valor;
            else if (ev == "IRL3")
                ir13 += valor;
        }
        else
        {
            if (ev == "IRBN" || ev == "IRPB")
                irMensal += valor;
            else if (ev == "IRBF")
                irFerias += valor;
            else if (ev == "IRB3")
                ir13 += valor;
            else if (baseIrDeduzida && (ev == "DSNO" || ev == "DLNO"))
                irMensal -= valor;
            else if (baseIrDeduzida && (ev == "DSFE" || ev == "DLFE"))
                irFerias -= valor;
            else if (baseIrDeduzida && (ev == "DS13" || ev == "DL13"))
                ir13 -= valor;
        }
        if (ev == "IR13" || ev == "IRFE" || ev == "IRNO")
            irMensal += valor;
    }
    for (const Currency parte : {irMensal, irFerias, ir13})
        if (parte > Currency())
            t.baseIr += parte;
    if (basePrev == "PSNO" && teto > Currency())
        t.inss = std::min(t.inss, teto);

    return t;
}

// The totals go on the person's last header row; the complementary layout adds its summary before posting.
void TConsultaReciboPagamento::gravarTotais(TBases& t, const Variant& remuneracao, bool postar)
{
    tmpContraCheque.Last();
    tmpContraCheque.Edit();
    tmpContraCheque.FieldByName("tot_vencimento").setAsFloat(t.acumulado["PROV"].toDouble());
    tmpContraCheque.FieldByName("tot_desconto").setAsFloat(t.acumulado["DESC"].toDouble());
    tmpContraCheque.FieldByName("valor_liquido").setAsFloat(t.acumulado["TLIQ"].toDouble());
    tmpContraCheque.FieldByName("sal_cont_inss").setAsFloat(t.inss.toDouble());
    tmpContraCheque.FieldByName("base_fgts").setAsFloat(t.baseFgts.toDouble());
    tmpContraCheque.FieldByName("fgts_mes").setAsFloat(t.fgtsMes.toDouble());
    tmpContraCheque.FieldByName("base_irrf").setAsFloat(t.baseIr.toDouble());
    tmpContraCheque.FieldByName("remuneracao").setValue(remuneracao);
    if (postar)
        tmpContraCheque.Post();
}

namespace
{
// For each header field, the field of the process (first) or of the people statement of the same name, made once per
// three shapes and shared by the payslips built from them; those of shapes no longer kept are dropped when another is
// made.
std::shared_ptr<const std::vector<TOrigemCampo>> origensCabecalho(TDataSetRecibo& cabecalho, TQueryRecibo& processos,
                                                                  TQueryRecibo& principal)
{
    struct TFeitas
    {
        std::weak_ptr<const TFormaDataSet> cabecalho, processos, principal;
        std::shared_ptr<const std::vector<TOrigemCampo>> origens;
        bool expirou() const { return cabecalho.expired() || processos.expired() || principal.expired(); }
    };
    static std::mutex trava;
    static std::vector<TFeitas> feitas;
    const std::lock_guard<std::mutex> travado(trava);
    for (const TFeitas& f : feitas)
        if (f.cabecalho.lock() == cabecalho.forma() && f.processos.lock() == processos.forma() &&
            f.principal.lock() == principal.forma())
            return f.origens;
    auto origens = std::make_shared<std::vector<TOrigemCampo>>();
    for (const TFieldDef& d : cabecalho.forma()->definicoes())
    {
        if (const int i = processos.forma()->indice(d.nome); i >= 0)
            origens->push_back({true, i});
        else
            origens->push_back({false, principal.forma()->indice(d.nome)});
    }
    std::erase_if(feitas, [](const TFeitas& f) { return f.expirou(); });
    feitas.push_back({cabecalho.forma(), processos.forma(), principal.forma(), origens});
    return origens;
}
} // namespace

void TConsultaReciboPagamento::feedPessoa(TBuild& b, TQueryRecibo& principal, TQueryRecibo& processos, int copia)
{
    ++fContador;
    if (!b.origens)
        b.origens = origensCabecalho(tmpContraCheque, processos, principal);
    tmpContraCheque.Append();
    for (int i = 0; i < tmpContraCheque.FieldCount(); ++i)
    {
        const TOrigemCampo& o = (*b.origens)[static_cast<size_t>(i)];
        if (o.indice >= 0)
            tmpContraCheque.Fields(i).setValue((o.doProcesso ? processos : principal).Fields(o.indice).Value());
    }
    tmpContraCheque.FieldByName("id").setAsInteger(fContador);
    tmpContraCheque.FieldByName("indCopia").setAsInteger(copia);
    std::string info, valor;
    getTextoBancoHoras(static_cast<int>(principal.FieldByName("idPessoa").AsInteger()), info, valor);
    tmpContraCheque.FieldByName("saldoBancoHorasInfo").setAsString(info);
    tmpContraCheque.FieldByName("saldoBancoHorasValor").setAsString(valor);
    tmpContraCheque.Post();
}

namespace
{
// The competence a closed process is read in, for the history twins.
std::unique_ptr<TCompetencia> competenciaHistorica(TADOConnection& conexao, int idCompetencia)
{
    TADOQuery q(&conexao);
    q.setSQL("select mes, ano from competencias where id = :id");
    q.ParamByName("id").setValue(Variant(int64_t{idCompetencia}));
    q.Open();
    if (q.IsEmpty())
        return nullptr;
    auto c = std::make_unique<TCompetencia>();
    c->setId(idCompetencia);
    c->setMesAno(static_cast<uint8_t>(q.FieldByName("mes").AsInteger()),
                 static_cast<uint16_t>(q.FieldByName("ano").AsInteger()));
    return c;
}

void historico(TQueryBuilder& b, const std::string& processo, ICompetencia* competencia)
{
    b.setModoHistorico(true);
    b.setProcessoHistorico(processo, false);
    if (competencia)
        b.setCompetencia(competencia);
}

bool baseIrDeduzida(TADOConnection& conexao)
{
    TQueryBuilder b("fp_parametros_gerais");
    b.setConexaoInterna(&conexao);
    b.setFields("base_ir_deduzida");
    const auto q = b.CreateQuery(true);
    return !q->IsEmpty() && q->FieldByName("base_ir_deduzida").AsString() == "1";
}

// The salary data recorded with each process (highest sequential number).
std::unique_ptr<TQueryBuilder> salarioProcesso(std::unique_ptr<TQueryBuilder>& seq, const std::string& campos,
                                               const std::string& condicaoIc)
{
    // Only the printed processes' rows: the statements join these by process to rows of those processes alone, and
    // a plan made once for every print (the statements are costly to plan) then reads no other process's rows.
    seq = std::make_unique<TQueryBuilder>("pessoas_info_processos");
    seq->setFields("max( sequencial ) sequencial, idPessoa, idProcesso");
    seq->addWhere("idProcesso = any(cast(:ids as int[]))");
    seq->setGroupBy("idPessoa, idProcesso");
    auto sal = std::make_unique<TQueryBuilder>("fp_processos", "pr");
    sal->setFields(campos);
    sal->addLeftJoin("pessoas_info_processos", "i", "i.idProcesso = pr.id");
    sal->addLeftJoin("competencias", "c", "c.id = pr.idCompetencia");
    sal->addLeftJoin("pessoas_info_competencia", "ic", condicaoIc);
    sal->addLeftJoin(seq.get(), "seq",
                     "( seq.idPessoa = i.idPessoa ) and ( seq.sequencial = i.sequencial ) and ( seq.idProcesso = "
                     "i.idProcesso )");
    sal->addWhere("( i.remuneracao is not null ) and ( seq.sequencial = i.sequencial ) and ( seq.idProcesso = "
                  "i.idProcesso ) and ( pr.id = any(cast(:ids as int[])) )");
    return sal;
}

std::string salarioStep()
{
    std::string s = "case p.numeroStep";
    for (int n = 1; n <= 20; ++n)
        s += " when " + std::to_string(n) + " then sal_steps.valor_step" + std::to_string(n);
    return s + " else 0 end salario_step";
}

const char* const CAMPOS_HIERARQUIA_BANCO_CARGA =
    "n.codBanco bancoNumero, b.digitoVerificador digitoAgencia, n.codigo as AgenciaNumero, n.digitoVerificador,"
    " h.nome as nomehierarquia, h.numinscricao as inschierarquia, h.tipoInscricao as tipoInscHierarquia,"
    " h.end_logradouro as enderecoHierarquia, h.end_complemento as complementoHierarquia, h.end_cep as cepHierarquia,"
    " h.end_uf as ufHierarquia, h.end_numero as numeroHierarquia, h.end_bairro as bairroHierarquia,"
    " h.end_cidade as cidadeHierarquia, ch.descricao as carga_horaria_descricao, ch.ch_mensal as carga_horaria_mensal,"
    " ch.ch_semanal as carga_horaria_semanal, ch.ch_dsr as carga_horaria_dsr";
// The person's function, bank, establishment, dependants, working hours and salary step, as both people statements
// read them.
void juntarDadosPessoa(TQueryBuilder& principal, TQueryBuilder& dependentes)
{
    principal.addLeftJoin("funcoes", "fu", "p.codFuncao = fu.codigo");
    principal.addLeftJoin("agencias", "n", "n.id = p.idAgencia");
    principal.addLeftJoin("bancos", "b", "b.codigo = n.codBanco");
    principal.addLeftJoin("hierarquias", "h", "h.codigo = p.codhierarquia");
    principal.addLeftJoin(&dependentes, "x", "x.idPessoa = p.id");
    principal.addLeftJoin("cargaHoraria", "ch", "p.idCargaHoraria = ch.id");
    principal.addLeftJoin("cs_tabela_salarios", "tab_sal", "tab_sal.codigo = p.codTabelaSalario");
    principal.addLeftJoin("cs_salarios_steps", "sal_steps", "sal_steps.id = p.idClasseTabela");
}

std::unique_ptr<TQueryBuilder> dependentes(const std::string& processo, ICompetencia* competencia)
{
    auto x = std::make_unique<TQueryBuilder>("pessoas_dependentes");
    x->setFields("idPessoa, Sum(salarioFamilia) dependentesSF, Sum(impostoRenda) dependentesIR");
    x->setGroupBy("idPessoa");
    historico(*x, processo, competencia);
    return x;
}
} // namespace

// The printed processes; a closed one gives the competence whose history twins the statements read.
std::unique_ptr<TQueryRecibo> TConsultaReciboPagamento::lerProcessos(std::unique_ptr<TCompetencia>& competencia)
{
    TQueryBuilder bProc("fp_processos");
    bProc.setFields(" *, processo TipoFolha");
    bProc.addWhere("id = any(cast(:ids as int[]))");
    auto processos = abrir(bProc);
    if (!processos->IsEmpty() && processos->FieldByName("fechado").AsString() == "1")
        competencia =
            competenciaHistorica(fConexao, static_cast<int>(processos->FieldByName("idCompetencia").AsInteger()));
    return processos;
}

void TConsultaReciboPagamento::montarConsulta()
{
    const int copias = (fModelo == mcHorizontal || fModelo == mcComplementar) && fDuasCopias ? 2 : 1;
    const int linhasPagina = fModelo == mcVertical ? 49 : fModelo == mcEspelho ? 23 : 19;
    static const char* const ordens[] = {"p.Nome", "p.Codigo", "p.codCentroCusto, p.Nome",
                                         "p.codCentroCusto, p.Codigo"};
    std::string ordem = fOrdem >= 0 && fOrdem <= 3 ? ordens[fOrdem] : "";
    if (fAgruparDepartamento)
        ordem = "departamento, " + ordem;

    std::unique_ptr<TCompetencia> competencia;
    const auto processos = lerProcessos(competencia);
    auto x = dependentes(fProcesso, competencia.get());

    std::unique_ptr<TADOQuery> porCompetencia;
    if (fProcesso == "cfo")
    {
        TQueryBuilder b("fp_calculado_competencia");
        b.addWhere("idProcesso = any(cast(:ids as int[]))");
        b.setOrderBy("idProcesso, idPessoa, evento, ano desc, mes desc");
        porCompetencia = abrir(b);
    }

    auto y = std::make_unique<TQueryBuilder>("pessoas", "p");
    y->addLeftJoin("fp_calculado", "l", "l.idpessoa = p.id");
    y->setFields("p.id, p.codhierarquia, p.codDepartamento, l.idprocesso, p.PUB_CODCARREIRAPUBLICA");
    y->addWhere("l.idprocesso = any(cast(:ids as int[]))");
    if (!fSemMovimentacao)
        y->addWhere("and ( ( l.evento = 'TLIQ' or l.evento = 'DESC' or l.evento = 'PROV') and l.valor > 0 )");
    if (fNaoImprimirLiquidoZerado)
        y->addWhere("and ( ( l.evento = 'TLIQ' ) and l.valor > 0 )");
    y->setGroupBy("p.id, p.codhierarquia, p.codDepartamento, l.idProcesso, p.PUB_CODCARREIRAPUBLICA");

    std::unique_ptr<TQueryBuilder> seq;
    auto sal = salarioProcesso(seq,
                               "pr.id idProcesso, i.sequencial, i.remuneracao, i.idPessoa, ic.codDepartamento, "
                               "ic.codCargo, ic.tipoSalario",
                               "( ic.idPessoa = i.idPessoa ) and ( ic.mes = c.mes ) and ( ic.ano = c.ano )");

    const std::string tam = std::to_string(tamanhoDepartamento);
    TQueryBuilder principal(y.get(), "y");
    historico(principal, fProcesso, competencia.get());
    principal.setFields(
        "y.idprocesso, coalesce( sal.remuneracao, p.remuneracao ) as remuneracao, coalesce( sal.codCargo, p.codCargo )"
        " as codCargo, coalesce( sal.codDepartamento, p.codDepartamento ) as codDepartamento,"
        " coalesce( sal.tipoSalario, p.tipoSalario ) as tipoSalario, tab_sal.codigo as codigo_tabela_salario,"
        " tab_sal.nome as nome_tabela_salario, sal_steps.ordem as ordem_step, " +
        salarioStep() +
        ", p.*, p.id idPessoa, p.id idPessoaMsg, p.nome NomeColaborador, z.nome nomeDepartamento,"
        " cp.nome CarreiraPublica, c.nome nomeCargo, c.simboloCargo, fu.nome nomeFuncao,"
        " coalesce( fu.codCbo, c.codCbo ) cbo, substr( coalesce( sal.codDepartamento, p.codDepartamento ), 1, " +
        tam +
        ") departamento, cc.nome nomeCentroCusto, p.codCentroCusto centroCusto, x.dependentesSF, x.dependentesIR, " +
        CAMPOS_HIERARQUIA_BANCO_CARGA);
    principal.addLeftJoin("pessoas", "p", "p.id = y.id");
    principal.addLeftJoin("carreiras_publicas", "cp", "cp.codigo = y.PUB_CODCARREIRAPUBLICA");
    principal.addLeftJoin("fp_centroCustos", "cc", "cc.codigo = p.codCentroCusto");
    juntarDadosPessoa(principal, *x);
    principal.addLeftJoin(sal.get(), "sal", "( sal.idProcesso = y.idProcesso ) and ( sal.idPessoa = p.id )");
    principal.addLeftJoin("departamentos", "d",
                          "d.codigo = substr( coalesce( sal.codDepartamento, p.codDepartamento ), 1, " + tam + ")");
    principal.addLeftJoin("departamentos", "z", "z.codigo = coalesce( sal.codDepartamento, p.codDepartamento )");
    principal.addLeftJoin("cargos", "c", "c.codigo = coalesce( sal.codCargo, p.codCargo )");
    principal.addWhere(std::string("p.tipoPessoa in (") + TIPOS_PESSOA + " )");
    if (fModelo == mcEspelho && fImpApenasColabEspelho)
        principal.addWhere("and p.id in ( select pp.idPessoa from pt_periodos_pessoas pp join pt_periodos pe on pe.id ="
                           " pp.idPeriodo join pt_espelhoPonto ep on ep.idPessoa = pp.idPessoa and ep.dataPonto between"
                           " pe.dataInicio and pe.dataFim where pe.idcompetencia = " +
                           std::to_string(idCompetenciaPonto) + " )");
    principal.addWhere(filtroPessoas("p.id"));
    principal.setOrderBy((fTipoQuebraPrincipal == tpUnidadeNegocio ? "p.codUnidadeNegocio, " : "p.codHierarquia, ") +
                         ordem + ", idProcesso");
    // A join of many tables by keys, costly to plan: planned once for every print on the connection.
    const auto main = abrir(principal, true, true);

    criarDataSets(*main);
    fContador = 0;
    TBuild b;
    b.baseIrDeduzida = baseIrDeduzida(fConexao);
    b.baseIR = b.baseIrDeduzida ? "IRLN" : "IRBN";

    TQueryBuilder bEv("fp_calculado", "c");
    historico(bEv, fProcesso, competencia.get());
    bEv.setFields("c.idpessoa, c.idprocesso, c.origem tipoFolha,c.evento,c.referencia,c.complemento,c.valor,e.nome,"
                  "e.tipo,e.subTipo");
    bEv.addLeftJoin("fp_eventos", "e", "e.codigo = c.evento");
    bEv.addWhere("c.idProcesso = any(cast(:ids as int[])) and e.imprimeReciboPag = '1'");
    bEv.addWhere(BASES_IMPRESSAS);
    bEv.addWhere(filtroPessoas("c.idPessoa"));
    bEv.setOrderBy("c.idpessoa, c.idprocesso, e.tipo desc, c.evento");
    const auto eventos = abrir(bEv);

    const bool publica = getRegimeEmpresa().isPublica();
    std::map<std::string, TTotalResumo> totais;
    int ultimaPessoaResumo = -1;
    Currency maxInss, maxBaseFgts, maxFgtsMes, maxBaseIr;

    for (main->First(); !main->Eof(); main->Next())
    {
        const int pessoa = static_cast<int>(main->FieldByName("id").AsInteger());
        const int idProc = static_cast<int>(main->FieldByName("idprocesso").AsInteger());
        const bool regimeProprio = publica && main->FieldByName("codVinculo").AsString() == "30";
        b.basePrev = regimeProprio ? "PPNO" : "PSNO";
        b.prevFerias = regimeProprio ? "PPFE" : "PSFE";
        b.prev13 = regimeProprio ? "PP13" : "PS13";
        processos->Locate("id", Variant(int64_t{idProc}));

        for (int copia = 1; copia <= copias; ++copia)
        {
            Currency totV, totD;
            const auto naPessoa = [&] {
                return !eventos->Eof() && eventos->FieldByName("idpessoa").AsInteger() == pessoa &&
                       eventos->FieldByName("idprocesso").AsInteger() == idProc;
            };
            if (!eventos->Locate("idpessoa;idprocesso", {Variant(int64_t{pessoa}), Variant(int64_t{idProc})}))
                eventos->Last(), eventos->Next();
            if (fModelo == mcComplementar && pessoa != ultimaPessoaResumo)
                maxInss = maxBaseFgts = maxFgtsMes = maxBaseIr = Currency();
            feedPessoa(b, *main, *processos, copia);
            int linhas = 0;
            std::string tipoAtual, cabecalho = "***";
            const auto novaPagina = [&] {
                feedPessoa(b, *main, *processos, copia);
                linhas = 0;
            };
            const auto linhaBase = [&] {
                tmpVerbas.Append();
                tmpVerbas.FieldByName("id").setAsInteger(fContador);
                tmpVerbas.FieldByName("idPessoa").setAsInteger(pessoa);
                tmpVerbas.FieldByName("codHierarquia").setAsString(main->FieldByName("codHierarquia").AsString());
                ++linhas;
            };
            while (naPessoa() && eventos->FieldByName("tipo").AsString() != "B")
            {
                const std::string tipo = eventos->FieldByName("tipo").AsString();
                if (fModelo == mcComplementar && tipo == "I" && eventos->FieldByName("tipoFolha").AsString() == "ext")
                {
                    const bool vantagem = eventos->FieldByName("subTipo").AsString() == "V";
                    const char* campoZero = vantagem ? "valorVantagem" : "valorDesconto";
                    const char* outro = vantagem ? "valorDesconto" : "valorVantagem";
                    bool achou = false;
                    for (tmpResumoComplementar.First(); !tmpResumoComplementar.Eof(); tmpResumoComplementar.Next())
                        if (tmpResumoComplementar.FieldByName("idPessoa").AsInteger() == pessoa &&
                            tmpResumoComplementar.FieldByName("indCopia").AsInteger() == copia &&
                            tmpResumoComplementar.FieldByName("id").AsInteger() == 99 &&
                            tmpResumoComplementar.FieldByName(campoZero).AsCurrency() == Currency())
                        {
                            achou = true;
                            break;
                        }
                    achou ? tmpResumoComplementar.Edit() : tmpResumoComplementar.Append();
                    tmpResumoComplementar.FieldByName(vantagem ? "nomeVantagem" : "nomeDesconto")
                        .setAsString(eventos->FieldByName("nome").AsString());
                    tmpResumoComplementar.FieldByName(campoZero).setAsCurrency(
                        eventos->FieldByName("valor").AsCurrency());
                    if (tmpResumoComplementar.FieldByName(outro).IsNull())
                        tmpResumoComplementar.FieldByName(outro).setAsCurrency(Currency());
                    tmpResumoComplementar.FieldByName("id").setAsInteger(99);
                    tmpResumoComplementar.FieldByName("indCopia").setAsInteger(copia);
                    tmpResumoComplementar.FieldByName("idPessoa").setAsInteger(pessoa);
                    tmpResumoComplementar.FieldByName("idProcesso").setAsInteger(idProc);
                    tmpResumoComplementar.Post();
                    eventos->Next();
                    continue;
                }
                linhaBase();
                if ((fModelo == mcVertical || fModelo == mcEspelho) && tipo != tipoAtual)
                {
                    // The first line of each event type is its heading, and counts as a line.
                    if (fModelo == mcVertical)
                        cabecalho = tipo == "D"   ? "DESCONTO"
                                    : tipo == "I" ? "INFORMATIVO"
                                    : tipo == "V" ? "VANTAGEM"
                                                  : cabecalho;
                    else
                    {
                        cabecalho = tipo == "D"   ? "DESCONTO"
                                    : tipo == "I" ? "INFORMATIVO"
                                    : tipo == "V" ? "PROVENTOS"
                                                  : cabecalho;
                        tmpVerbas.FieldByName("idOrdemVerba").setAsInteger(getIdOrdemVerba(tipo));
                    }
                    tmpVerbas.FieldByName("nome").setAsString(cabecalho);
                    tmpVerbas.FieldByName("tipo").setAsString("*");
                    tipoAtual = tipo;
                    tmpVerbas.Post();
                    continue;
                }
                const Currency valor = eventos->FieldByName("valor").AsCurrency();
                if (tipo == "V")
                    totV += valor;
                else if (tipo == "D")
                    totD += valor;
                for (const char* campo :
                     {"idProcesso", "tipoFolha", "evento", "nome", "referencia", "complemento", "valor", "tipo"})
                    tmpVerbas.FieldByName(campo).setValue(eventos->FieldByName(campo).Value());
                if (fModelo == mcEspelho)
                    tmpVerbas.FieldByName("idOrdemVerba").setAsInteger(getIdOrdemVerba(tipo));
                tmpVerbas.Post();

                if (porCompetencia && porCompetencia->Locate("idProcesso;idPessoa;evento",
                                                             {Variant(int64_t{idProc}), Variant(int64_t{pessoa}),
                                                              eventos->FieldByName("evento").Value()}))
                {
                    const std::string evento = eventos->FieldByName("evento").AsString();
                    if (linhas >= linhasPagina)
                        novaPagina();
                    while (!porCompetencia->Eof() && porCompetencia->FieldByName("idProcesso").AsInteger() == idProc &&
                           porCompetencia->FieldByName("idPessoa").AsInteger() == pessoa &&
                           porCompetencia->FieldByName("evento").AsString() == evento)
                    {
                        linhaBase();
                        tmpVerbas.FieldByName("idProcesso").setValue(eventos->FieldByName("idProcesso").Value());
                        tmpVerbas.FieldByName("tipoFolha").setValue(eventos->FieldByName("tipoFolha").Value());
                        const int mes = static_cast<int>(porCompetencia->FieldByName("mes").AsInteger());
                        const std::string mesCurto = Copy(mes >= 1 && mes <= 12 ? NomesMesesCurtos[mes] : "", 1, 3);
                        std::string nome = "     " + Maiusculas(Copy(mesCurto, 1, 1)) + Copy(mesCurto, 2, 2) + "/" +
                                           porCompetencia->FieldByName("ano").AsString();
                        if (porCompetencia->FieldByName("referencia").AsCurrency() > Currency())
                            nome += "  -  (" +
                                    FormatFloat("0.##", porCompetencia->FieldByName("referencia").AsFloat()) +
                                    porCompetencia->FieldByName("complemento").AsString() + ")";
                        tmpVerbas.FieldByName("nome").setAsString(nome);
                        tmpVerbas.FieldByName("referencia").setAsFloat(porCompetencia->FieldByName("valor").AsFloat());
                        tmpVerbas.FieldByName("tipo").setAsString(tipo);
                        if (fModelo == mcEspelho)
                            tmpVerbas.FieldByName("idOrdemVerba").setAsInteger(getIdOrdemVerba(tipo));
                        tmpVerbas.Post();
                        porCompetencia->Next();
                        if (!porCompetencia->Eof() && linhas >= linhasPagina &&
                            porCompetencia->FieldByName("evento").AsString() == evento)
                            novaPagina();
                    }
                }
                eventos->Next();
                if (naPessoa() && linhas >= linhasPagina && eventos->FieldByName("tipo").AsString() != "B")
                    novaPagina();
            }

            // Bases and totals of the payslip's last page.
            TBases t = b.somarBases(*eventos, naPessoa, idProc, fConexao);
            if (fModelo == mcComplementar)
            {
                // The complementary payslips of a person show the largest bases among them.
                t.inss = maxInss = std::max(maxInss, t.inss);
                t.baseFgts = maxBaseFgts = std::max(maxBaseFgts, t.baseFgts);
                t.fgtsMes = maxFgtsMes = std::max(maxFgtsMes, t.fgtsMes);
                t.baseIr = maxBaseIr = std::max(maxBaseIr, t.baseIr);
            }
            gravarTotais(t, main->FieldByName("remuneracao").Value(), fModelo != mcComplementar);
            if (fModelo == mcComplementar)
            {
                TTotalResumo& resumo = totais[std::to_string(pessoa) + strZero(copia, 4)];
                resumo.vantagem += totV;
                resumo.desconto += totD;
                ++resumo.recibos;
                const std::string numero = strZero(resumo.recibos, 2);
                tmpContraCheque.FieldByName("totalResumoVantagens").setAsFloat(resumo.vantagem.toDouble());
                tmpContraCheque.FieldByName("totalResumoDescontos").setAsFloat(resumo.desconto.toDouble());
                tmpContraCheque.FieldByName("numRecibo").setAsString(numero);
                tmpContraCheque.Post();
                tmpResumoComplementar.Append();
                tmpResumoComplementar.FieldByName("id").setAsInteger(fContador);
                tmpResumoComplementar.FieldByName("idPessoa").setAsInteger(pessoa);
                tmpResumoComplementar.FieldByName("idProcesso").setAsInteger(idProc);
                tmpResumoComplementar.FieldByName("indCopia").setAsInteger(copia);
                tmpResumoComplementar.FieldByName("nomeVantagem").setAsString("(+) Total recibo " + numero);
                tmpResumoComplementar.FieldByName("valorVantagem").setAsCurrency(totV);
                tmpResumoComplementar.FieldByName("nomeDesconto").setAsString("(-) Total recibo " + numero);
                tmpResumoComplementar.FieldByName("valorDesconto").setAsCurrency(totD);
                tmpResumoComplementar.FieldByName("valorLiquido").setAsCurrency(t.acumulado["TLIQ"]);
                tmpResumoComplementar.Post();
                ultimaPessoaResumo = pessoa;
            }
        }
    }

    if (fModelo == mcVertical)
        for (tmpContraCheque.First(); !tmpContraCheque.Eof(); tmpContraCheque.Next())
        {
            tmpClienteVerso.Append();
            copiarCampos(tmpContraCheque, tmpClienteVerso);
            tmpClienteVerso.Post();
        }
    static const char* const ordensIndice[] = {"nome", "codigo", "codCentroCusto;nome", "codCentroCusto;codigo"};
    std::string indice = fTipoQuebraPrincipal == tpUnidadeNegocio ? "codUnidadeNegocio;" : "codHierarquia;";
    if (fAgruparDepartamento)
        indice += "departamento;";
    if (fOrdem >= 0 && fOrdem <= 3)
        indice += std::string(ordensIndice[fOrdem]) + ";";
    tmpContraCheque.setIndexFieldNames(indice + "idProcesso;id;indCopia");
    tmpResumoComplementar.setIndexFieldNames("idPessoa;id;indCopia");
    if (fModelo == mcEspelho)
        tmpVerbas.setIndexFieldNames("id;idOrdemVerba");
    for (TDataSet* ds :
         std::initializer_list<TDataSet*>{&tmpContraCheque, &tmpVerbas, &tmpClienteVerso, &tmpResumoComplementar})
        ds->First();
}

const TContextoConstantes& TConsultaReciboPagamento::constantes()
{
    if (!fContextoConstantesDado)
    {
        fContextoConstantes = contextoConstantes();
        fContextoConstantesDado = true;
    }
    return fContextoConstantes;
}

std::string TConsultaReciboPagamento::textoMensagem()
{
    if (!qrMensagem || !qrMensagem->Active() || qrMensagem->IsEmpty())
        return "";
    return qrMensagem->FieldByName("valor").AsString();
}

void TConsultaReciboPagamento::gerarParametros()
{
    parametros.Clear();
    const auto criar = [&](const char* nome, const std::string& valor) {
        parametros.CreateParam(nome, TFieldType::ftString, TParamDirection::pdInput).setValue(Variant(valor));
    };
    criar("ppCompetencia", descricaoCompetencia);
    criar("ppInformacoes", ConverteConstantes(textoMensagem(), constantes()));
    const bool centroCusto = fTipoQuebraSecundaria == tpCentroCusto;
    criar("ppTituloDepartamento", centroCusto ? "C. Custo" : "Depto.");
    criar("ppMaskDepartamento", centroCusto ? mascaraCentroCusto(fConexao) : MASK_DEPARTAMENTO());
}

void TConsultaReciboPagamento::processarDados()
{
    montarConsulta();
    gerarParametros();
    putDataSetMensagem(tmpContraCheque);
    if (fModelo == mcEspelho)
        consultarEspelhoPonto();
}

void TConsultaReciboPagamento::processarDadosRateados()
{
    montarConsultaRateada();
    gerarParametros();
    putDataSetMensagem(tmpContraCheque);
}

namespace
{
const char* const CAMPOS_HORARIO[] = {
    "entrada",         "saida",       "interv_entrada",    "interv_saida", "ch_diaria",  "horario",    "intervalo",
    "descanso",        "complemento", "regimeRevezamento", "entrada1",     "saida1",     "entrada2",   "saida2",
    "entrada3",        "saida3",      "entrada4",          "saida4",       "intervalo1", "intervalo2", "intervalo3",
    "duracaoIntervalo"};
} // namespace

namespace
{
// The payslip's variables in marker order, each with the people statement's column it reads (empty: none). They are
// made once per catalogue: the people table's columns, as declared, tell whether the catalogue is still the one they
// were made from.
struct TVariaveisRecibo
{
    std::vector<std::string> colunasPessoas;
    std::vector<TMarcadorVariavel> marcadores;
    std::vector<std::string> colunas;
};

const TTabela* tabelaPessoas()
{
    return dbStruct && dbStruct->fEstrutura ? dbStruct->fEstrutura->getTabela("pessoas") : nullptr;
}

bool feitasDoCatalogo(const TVariaveisRecibo& v, const TTabela* pessoas)
{
    const size_t n = pessoas ? pessoas->getCampos().size() : 0;
    if (v.colunasPessoas.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (pessoas->getCampos()[i]->getNome(false) != v.colunasPessoas[i])
            return false;
    return true;
}

std::shared_ptr<const TVariaveisRecibo> fazerVariaveis(const TTabela* pessoas)
{
    auto v = std::make_shared<TVariaveisRecibo>();
    std::map<std::string, std::string> colunas;
    if (pessoas)
        for (const TCampo* c : pessoas->getCampos())
        {
            v->colunasPessoas.push_back(c->getNome(false));
            colunas["<colaborador." + c->getNome(true) + ">"] = c->getNome(true);
        }
    colunas["<horarioTrabalho.id>"] = "idHorario";
    for (const char* c : CAMPOS_HORARIO)
        colunas[std::string("<horarioTrabalho.") + c + ">"] = c;
    colunas["<cargo.nome>"] = "nomeCargo";
    colunas["<funcao.nome>"] = "nomeFuncao";
    colunas["<departamento.nome>"] = "nomeDepartamento";
    // The people statement has no such column: the variable prints blanks of its width.
    colunas["<carreiraPublica.nome>"] = "";
    colunas["<apuracaoPonto.dataInicio>"] = "dataInicioPonto";
    colunas["<apuracaoPonto.dataFim>"] = "dataFimPonto";
    for (auto& [marcador, coluna] : colunas)
    {
        v->marcadores.push_back({marcador, LowerCase(marcador)});
        v->colunas.push_back(std::move(coluna));
    }
    return v;
}

std::shared_ptr<const TVariaveisRecibo> variaveisRecibo()
{
    static std::mutex trava;
    static std::shared_ptr<const TVariaveisRecibo> feitas;
    const TTabela* pessoas = tabelaPessoas();
    const std::lock_guard<std::mutex> travado(trava);
    if (!feitas || !feitasDoCatalogo(*feitas, pessoas))
        feitas = fazerVariaveis(pessoas);
    return feitas;
}
} // namespace

std::vector<std::string> TConsultaReciboPagamento::getVariaveis() const
{
    std::vector<std::string> nomes;
    for (const TMarcadorVariavel& m : variaveisRecibo()->marcadores)
        nomes.push_back(m.marcador);
    return nomes;
}

namespace
{
int idCompetenciaFolhaSessao()
{
    const auto* c = dynamic_cast<TCompetencia*>(contextoPortal().getCompetenciaFolha(true));
    return c ? c->getId() : 0;
}

std::string dataTexto(TDateTime d)
{
    return FormatDateTime("dd/mm/yyyy", d);
}
} // namespace

void TConsultaReciboPagamento::putDataSetMensagem(TDataSet& DataSetOrigem)
{
    const std::string competencia = std::to_string(idCompetenciaFolhaSessao());
    auto pte = std::make_unique<TQueryBuilder>("pt_periodos", "pte");
    pte->setFields("gp.idPessoa, MIN ( pte.dataInicio ) dataInicio, MAX ( pte.dataFim ) dataFim");
    pte->addLeftJoin("pt_grupos_batimentos_pessoas", "gp",
                     "pte.idGrupoBatimento = gp.idGrupoBatimento AND ( ( gp.dataFim IS NULL AND gp.dataInicio <= "
                     "pte.DataFim ) OR ( gp.dataFim >= pte.dataInicio AND gp.dataInicio <= pte.dataFim ) )");
    pte->addWhere("pte.idcompetenciafolha = " + competencia);
    pte->setGroupBy("gp.idPessoa");

    auto motivos = std::make_unique<TQueryBuilder>("competencias", "c");
    motivos->setFields("distinct e.idPessoa, p.motivo");
    motivos->addLeftJoin("fp_processos", "pr", "pr.idCompetencia = c.id");
    motivos->addLeftJoin("ben_emprestimos_parcelas", "p",
                         "p.idProcessoDesconto = pr.id or c.ano = p.anoDesconto and c.mes = p.mesDesconto");
    motivos->addLeftJoin("ben_pessoas_emprestimos", "e", "e.id = p.idPessoaEmprestimo");
    motivos->addWhere("c.id = " + competencia +
                      " and pr.id = any(cast(:ids as int[])) and pr.processo = 'fol' and p.motivo is not null");
    auto emp = std::make_unique<TQueryBuilder>(motivos.get(), "m");
    emp->setFields("idPessoa, cast( left( string_agg( motivo, '' ), 500 ) as varchar(500) ) motivo");
    emp->setGroupBy("idPessoa");

    std::string horario = "ht.id idHorario";
    for (const char* c : CAMPOS_HORARIO)
        horario += std::string(", ht.") + c;
    TQueryBuilder pessoas("pessoas", "p");
    pessoas.setFields(
        "coalesce( i.remuneracao, p.remuneracao) as remuneracao, coalesce( ic.codcargo, p.codcargo ) AS codcargo,"
        " coalesce( ic.coddepartamento, p.coddepartamento ) AS coddepartamento, coalesce( ic.tiposalario,"
        " p.tiposalario ) AS tiposalario, p.*, emp.motivo motivoEmprestimo, f.nome nomeFuncao, c.nome nomeCargo,"
        " c.simboloCargo, d.nome nomeDepartamento, " +
        horario +
        ", case when fp.indPeriodoPonto = '1' then coalesce( pte.DataInicio, fp.dtinicioponto ) else fp.dtInicioPonto"
        " end dataInicioPonto, case when fp.indPeriodoPonto = '1' then coalesce( pte.dataFim, fp.dtfimponto ) else"
        " fp.dtFimPonto end dataFimPonto");
    const std::string joinProcesso = "fp.idGrupoPagamento = p.idGrupoPagamento and fp.id = any(cast(:ids as int[]))";
    pessoas.addLeftJoin("horarioTrabalho", "ht", "p.idHorarioTrabalho = ht.id");
    pessoas.addLeftJoin("funcoes", "f", "p.codFuncao = f.codigo");
    pessoas.addLeftJoin("fp_processos", "fp", joinProcesso);
    pessoas.addLeftJoin(pte.get(), "pte", "pte.idPessoa = p.id");
    pessoas.addLeftJoin(emp.get(), "emp", "emp.idPessoa = p.id");
    pessoas.addLeftJoin("pessoas_info_processos", "i", "( i.idProcesso = fp.id ) and ( i.idPessoa = p.id )");
    pessoas.addLeftJoin("pessoas_info_competencia", "ic", "( ic.idPessoa = i.idPessoa )");
    pessoas.addLeftJoin("cargos", "c", "coalesce( ic.codCargo, p.codCargo ) = c.codigo");
    pessoas.addLeftJoin("departamentos", "d", "coalesce( ic.codDepartamento, p.codDepartamento ) = d.codigo");
    pessoas.addWhere("1 = 1" + filtroPessoas("p.id"));
    const auto qPessoas = abrir(pessoas, true, true);

    // The constants are the same for every person, converted at the first; a variable's column is looked up only
    // when the text holds it.
    const auto variaveis = variaveisRecibo();
    std::optional<std::string> texto;
    const auto campo = [&](size_t i) {
        const std::string& coluna = variaveis->colunas[i];
        return coluna.empty() ? nullptr : qPessoas->FindField(coluna);
    };
    const auto mensagemDe = [&](int pessoa, std::string& mensagem) {
        if (!qPessoas->Locate("id", Variant(int64_t{pessoa})))
            return;
        if (!texto)
            texto = ConverteConstantes(textoMensagem(), constantes());
        mensagem = qPessoas->FieldByName("motivoEmprestimo").AsString() +
                   converteVariaveisLista(*texto, variaveis->marcadores, campo);
    };

    std::unique_ptr<TADOQuery> movimentos;
    if (fExibirMovimentacoes)
    {
        TQueryBuilder m("pessoas", "p");
        m.setFields(std::string(fModelo == mcComplementar ? "distinct " : "") +
                    "p.id, pm.codSituacao, pm.dataInicial, pm.dataFinal, tm.descricaoResumida, tm.caracteristica");
        m.addLeftJoin("fp_processos", "fp", joinProcesso);
        m.addLeftJoin("pessoas_movimentacoes", "pm",
                      "pm.idPessoa = p.id and pm.dataInicial <= fp.dataFim and ( pm.dataFinal is null or pm.dataFinal"
                      " >= fp.dataInicio )");
        m.addLeftJoin("tabela_movimentacoes", "tm", "tm.codigo = pm.codMovimentacao");
        m.addLeftJoin("tabela_situacoes", "ts", "ts.codigo = tm.codSituacao");
        m.addWhere("tm.caracteristica in( 'G', 'E', 'R', 'A', 'T' )" + filtroPessoas("p.id"));
        m.setOrderBy("p.id, pm.dataInicial");
        movimentos = abrir(m);
    }

    for (DataSetOrigem.First(); !DataSetOrigem.Eof(); DataSetOrigem.Next())
    {
        const int pessoa = static_cast<int>(DataSetOrigem.FieldByName("idPessoaMsg").AsInteger());
        std::string mensagem;
        mensagemDe(pessoa, mensagem);
        if (movimentos && !movimentos->IsEmpty())
        {
            std::string linhas;
            if (movimentos->Locate("id", Variant(int64_t{pessoa})))
                for (; !movimentos->Eof() && movimentos->FieldByName("id").AsInteger() == pessoa; movimentos->Next())
                    linhas += (linhas.empty() ? "" : "\r") +
                              textoMovimentacao(movimentos->FieldByName("descricaoResumida").AsString(),
                                                movimentos->FieldByName("dataInicial").AsDateTime(),
                                                movimentos->FieldByName("dataFinal").IsNull()
                                                    ? TDateTime()
                                                    : movimentos->FieldByName("dataFinal").AsDateTime());
            if (!linhas.empty())
            {
                const std::string m = Trim(mensagem);
                mensagem = m + (m.empty() ? "" : "\r") + Trim(linhas);
            }
        }
        DataSetOrigem.Edit();
        DataSetOrigem.FieldByName("mensagem").setAsString(mensagem);
        DataSetOrigem.Post();
    }
    DataSetOrigem.First();
}

std::string textoMovimentacao(const std::string& descricao, TDateTime inicio, TDateTime fim)
{
    std::string s = Trim(descricao);
    if (fim.isZero())
        return s + " desde " + dataTexto(inicio);
    const int64_t dias = DaysBetween(DateOf(fim), DateOf(inicio)) + 1;
    return s + " de " + dataTexto(inicio) + " até " + dataTexto(fim) + ", " + std::to_string(dias) +
           (dias < 2 ? " dia" : " dias");
}

namespace
{
// A header text field holds 200 characters: a longer text loses its last lines, never part of one.
std::string cortarLinhas(const std::string& texto)
{
    const size_t limite = 200;
    if (Length(texto) <= static_cast<int>(limite))
        return texto;
    std::string s = texto;
    while (Length(s) > static_cast<int>(limite))
    {
        const size_t fim = s.rfind('\r', s.size() - 2);
        if (fim == std::string::npos)
            return "";
        s.resize(fim + 1);
    }
    return s;
}
} // namespace

void TConsultaReciboPagamento::getTextoBancoHoras(int pessoa, std::string& strInfo, std::string& strValor)
{
    strInfo.clear();
    strValor.clear();
    if (!fBancoHoras || fProcesso != "fol" || !fModuloPontoAtivo)
        return;
    const auto ponto = criarPontoRecibo();
    if (!ponto)
        return;
    TQueryBuilder b("pt_periodos", "pt");
    b.setFields("pt.datainicio, pt.datafim, pt.idCompetenciaFolha");
    b.addLeftJoin("fp_processos", "fp", "fp.idcompetencia = pt.idcompetenciafolha");
    b.addLeftJoin("pt_grupos_batimentos_pessoas", "gp",
                  "gp.idGrupoBatimento = pt.idGrupoBatimento AND ((gp.dataFim IS NULL AND gp.dataInicio <= pt.DataFim)"
                  " OR (gp.dataFim >= pt.dataInicio AND gp.dataInicio <= pt.dataFim))");
    b.addWhere("fp.id = any(cast(:ids as int[])) and gp.idPessoa = " + std::to_string(pessoa) +
               " and pt.processado = '1'");
    b.setGroupBy("pt.datainicio, pt.datafim, pt.idCompetenciaFolha");
    const auto periodo = abrir(b);
    TDataSet extrato;
    ponto->extratoSinteticoBH(
        extrato, pessoa, periodo->FieldByName("datainicio").AsDateTime(), periodo->FieldByName("datafim").AsDateTime(),
        0, static_cast<int>(periodo->FieldByName("idCompetenciaFolha").AsInteger()), "", false, true);
    if (!extrato.Active())
        return;
    for (extrato.First(); !extrato.Eof(); extrato.Next())
    {
        strInfo += StringReplace(Trim(extrato.FieldByName("descricao").AsString()), "*", "", rfReplaceAll) + ":\r";
        strValor += Trim(extrato.FieldByName("qtdHorasBH").AsString()) + "\r";
    }
    strInfo = cortarLinhas(strInfo);
    strValor = cortarLinhas(strValor);
}

void TConsultaReciboPagamento::consultarEspelhoPonto()
{
    const auto ponto = criarPontoRecibo();
    if (!ponto)
        return;
    fConsultaEspelho = ponto->criarConsultaEspelho();
    if (!fConsultaEspelho)
        return;
    IConsultaEspelhoPonto& e = *fConsultaEspelho;
    e.fEspelhoResumido = true;
    e.fAgruparDepartamento = fAgruparDepartamento;
    if (fModelo == mcEspelho)
    {
        e.fJustificativaResumo = true;
        if (const ICompetencia* c = contextoPortal().getCompetenciaFolha(true))
        {
            const TDateTime inicio = EncodeDate(c->getAno(), c->getMes(), 1);
            e.setPeriodo(inicio, IncDay(IncMonth(inicio, 1), -1));
        }
    }
    if (idPessoa > 0)
        e.setIdPessoa(idPessoa);
    else if (!fColabSelecionados.empty())
        e.setIdPessoa(fColabSelecionados);
    e.setHierarquiaInicial(hierarquiaInicial);
    e.setHierarquiaFinal(hierarquiaFinal);
    e.SetUnidadeNegocioInicial(unidadeInicial);
    e.SetUnidadeNegocioFinal(unidadeFinal);
    e.setDepartamentoInicial(departamentoInicial);
    e.setDepartamentoFinal(departamentoFinal);
    e.setCCustoInicial(CCustoInicial);
    e.setCCustoFinal(CCustoFinal);
    e.setTamanhoDepartamento(tamanhoDepartamento);
    e.setIdCompetencia(idCompetenciaPonto);
    e.setOrdem(fOrdem);
    e.setTiposColaborador(TIPOS_PESSOA);
    try
    {
        e.consultarEspelhoKV9();
        // Each person's mirror rows end under the person's last header row in print order.
        for (tmpContraCheque.First(); !tmpContraCheque.Eof(); tmpContraCheque.Next())
        {
            const Variant pessoa = tmpContraCheque.FieldByName("idPessoa").Value();
            const Variant id = tmpContraCheque.FieldByName("id").Value();
            for (TDataSet* ds : {e.getQueryEspelho(), e.getQueryResumoEspelho(), e.getQueryHorarioProg()})
            {
                if (!ds || !ds->Locate("idPessoa", pessoa))
                    continue;
                for (; !ds->Eof() && ds->FieldByName("idPessoa").Value() == pessoa; ds->Next())
                {
                    ds->Edit();
                    ds->FieldByName("id").setValue(id);
                    ds->Post();
                }
            }
        }
    }
    catch (const std::exception&)
    {
        // A failed mirror leaves it incomplete; the payslip still prints.
    }
    tmpContraCheque.First();
}

std::unique_ptr<TADOQuery> consultarPeriodoPonto(const std::vector<int>& procIds, TADOConnection& conexao)
{
    TQueryBuilder b("pt_periodos", "pt");
    b.setConexaoInterna(&conexao);
    const char* const campos =
        "pt.id, pt.datainicio, pt.datafim, pt.liberadoPortal, pt.processado, pt.processadoParcial,"
        " pt.bloqueado, pt.Fechado, pt.idCompetencia, c.mes, c.ano, b.nome grupoBatimento,"
        " pt.processadoCritica";
    b.setFields(campos);
    b.addLeftJoin("fp_processos", "fp", "fp.idcompetencia = pt.idcompetenciafolha");
    b.addLeftJoin("competencias", "c", "c.id = pt.idCompetencia");
    b.addLeftJoin("pt_grupos_batimentos", "b", "b.id = pt.idGrupoBatimento");
    b.addWhere("fp.id = any(cast(:ids as int[]))");
    b.setGroupBy("pt.id, pt.datainicio, pt.datafim, pt.liberadoPortal, pt.processado, pt.processadoParcial,"
                 " pt.bloqueado, pt.Fechado, pt.idCompetencia, c.mes, c.ano, b.nome, pt.processadoCritica");
    auto q = std::make_unique<TADOQuery>(&conexao);
    q->setSQL(b.getInstruction());
    q->ParamByName("ids").setValue(Variant(arrayIds(procIds)));
    q->Open();
    return q;
}

void TConsultaReciboPagamento::montarConsultaRateada()
{
    const int copias = fDuasCopias ? 2 : 1;
    const int linhasPagina = 19;
    const std::string ordem = fOrdem == 0 || fOrdem == 2   ? "departamento, p.Nome"
                              : fOrdem == 1 || fOrdem == 3 ? "departamento, p.Codigo"
                                                           : "";
    const bool centroCusto = fTipoQuebraSecundaria == tpCentroCusto;
    const std::string tamCC = std::to_string(tamanhoCCusto), tamDep = std::to_string(tamanhoDepartamento);
    const std::string departamento = centroCusto ? "substr( " + fCaseCentroCusto + ", 1, " + tamCC + " )"
                                                 : "substr( y.codDepartamento, 1, " + tamDep + ")";
    const std::string departamentoEventos =
        centroCusto ? "substr( c.codCentroCusto, 1, " + tamCC + " )" : "substr( c.codDepartamento,1," + tamDep + ")";

    std::unique_ptr<TCompetencia> competencia;
    const auto processos = lerProcessos(competencia);
    auto x = dependentes(fProcesso, competencia.get());

    const std::string camposY = centroCusto ? "p.id, p.codhierarquia, l.codCentroCusto, l.idprocesso"
                                            : "p.id, p.codhierarquia, l.codDepartamento, l.idprocesso";
    auto y = std::make_unique<TQueryBuilder>("fp_calculado_rateio", "l");
    y->setFields(camposY);
    y->addLeftJoin("pessoas", "p", "l.idpessoa = p.id");
    y->addWhere("l.idprocesso = any(cast(:ids as int[]))");
    if (!fSemMovimentacao)
        y->addWhere("and ( ( l.evento = 'TLIQ' or l.evento = 'DESC' or l.evento = 'PROV') and l.valor > 0 )");
    if (fNaoImprimirLiquidoZerado)
        y->addWhere("and ( ( l.evento = 'TLIQ' ) and l.valor > 0 )");
    y->setGroupBy(camposY);

    std::unique_ptr<TQueryBuilder> seq;
    auto sal = salarioProcesso(seq,
                               "pr.id idProcesso, i.sequencial, i.remuneracao, i.idPessoa, ic.codCargo, "
                               "ic.codDepartamento, ic.tipoSalario",
                               "( i.idPessoa = ic.idPessoa ) and ( ic.mes = c.mes ) and ( ic.ano = c.ano )");

    TQueryBuilder principal(y.get(), "y");
    historico(principal, fProcesso, competencia.get());
    principal.SetHabilitarBCD(false);
    principal.setFields(
        "y.idprocesso, coalesce( sal.remuneracao, p.remuneracao ) as remuneracao, coalesce( sal.codCargo, p.codCargo )"
        " as codCargo, coalesce( sal.codDepartamento, p.codDepartamento ) codDepartamento,"
        " coalesce( sal.tipoSalario, p.tipoSalario ) as tipoSalario, tab_sal.codigo as codigo_tabela_salario,"
        " tab_sal.nome as nome_tabela_salario, sal_steps.ordem as ordem_step, " +
        salarioStep() +
        ", p.*, p.id idPessoa, p.id idPessoaMsg, p.nome NomeColaborador, c.nome nomeCargo,"
        " c.simboloCargo, fu.nome nomeFuncao, coalesce(fu.codCbo, c.codCbo) cbo, " +
        departamento +
        " departamento, d.nome nomeDepartamento, cp.nome carreirapublica, x.dependentesSF, x.dependentesIR, " +
        CAMPOS_HIERARQUIA_BANCO_CARGA);
    principal.addLeftJoin("pessoas", "p", "p.id = y.id");
    principal.addLeftJoin("carreiras_publicas", "cp", "cp.codigo = p.PUB_CODCARREIRAPUBLICA");
    juntarDadosPessoa(principal, *x);
    principal.addLeftJoin(sal.get(), "sal", "( sal.idProcesso = y.idProcesso ) and ( sal.idPessoa = p.id )");
    principal.addLeftJoin("departamentos", "dd", "dd.codigo = coalesce( sal.codDepartamento, p.codDepartamento )");
    // The cost-centre expression names dd, so the department (or cost centre) of the share joins after it.
    principal.addLeftJoin(centroCusto ? "fp_centroCustos" : "departamentos", "d", "d.codigo = " + departamento);
    principal.addLeftJoin("cargos", "c", "c.codigo = coalesce( sal.codCargo, p.codCargo )");
    principal.addWhere(std::string("p.tipoPessoa in (") + TIPOS_PESSOA + " )");
    if (filtraPorPessoa())
        principal.addWhere(filtroPessoas("p.id"));
    else
    {
        if (fTipoQuebraPrincipal == tpUnidadeNegocio)
            principal.addWhere(" and ( p.codUnidadeNegocio >= " + QuotedStr(unidadeInicial) +
                               " and p.codUnidadeNegocio <= " + QuotedStr(unidadeFinal) + ")");
        else if (fAgruparHieraquia)
            principal.addWhere("and ( p.codHierarquia >= " + QuotedStr(hierarquiaInicial) +
                               " and p.codHierarquia <= " + QuotedStr(hierarquiaFinal) + ")");
        else
            principal.addWhere("and p.codHierarquia = " + QuotedStr(hierarquiaInicial));
        const std::string ini = Trim(centroCusto ? CCustoInicial : departamentoInicial);
        const std::string fim = Trim(centroCusto ? CCustoFinal : departamentoFinal);
        const std::string campo = centroCusto ? fCaseCentroCusto : "y.codDepartamento";
        if (!ini.empty() && !fim.empty())
            principal.addWhere(" and ( " + campo + " >= " + QuotedStr(ini) + " and " + campo + " <= " + QuotedStr(fim) +
                               ")");
        else if (!ini.empty())
            principal.addWhere(" and " + campo + " = " + QuotedStr(ini));
    }
    principal.setOrderBy((fTipoQuebraPrincipal == tpUnidadeNegocio ? "p.codUnidadeNegocio, " : "p.codHierarquia, ") +
                         ordem + (ordem.empty() ? "" : ", ") + "idProcesso");
    const auto main = abrir(principal, false, true);

    if (fDataSetsCriados)
        for (TDataSet* ds : std::initializer_list<TDataSet*>{&tmpContraCheque, &tmpVerbas})
        {
            ds->setFiltered(false);
            for (ds->First(); !ds->IsEmpty();)
                ds->Delete();
        }
    else
        criarDataSets(*main);
    fContador = 0;
    TBuild b;
    b.baseIrDeduzida = baseIrDeduzida(fConexao);
    b.baseIR = b.baseIrDeduzida ? "IRLN" : "IRBN";

    TQueryBuilder bEv("fp_calculado_rateio", "c");
    historico(bEv, fProcesso, competencia.get());
    bEv.SetHabilitarBCD(false);
    bEv.setFields("SUM(valor) valor, c.idpessoa, c.idprocesso, c.origem tipoFolha,c.evento,c.complemento,e.nome,e.tipo,"
                  " MAX(c.referencia) referencia, e.subTipo, " +
                  departamentoEventos + " departamento");
    bEv.addLeftJoin("fp_eventos", "e", "e.codigo = c.evento");
    bEv.addWhere("c.idProcesso = any(cast(:ids as int[])) and e.imprimeReciboPag = '1'");
    bEv.addWhere(BASES_IMPRESSAS);
    if (filtraPorPessoa())
        bEv.addWhere(filtroPessoas("c.idPessoa"));
    bEv.setGroupBy("c.idpessoa, c.idprocesso, c.origem,c.evento,c.referencia,c.complemento,e.nome,e.tipo, e.referencia,"
                   " e.subTipo, " +
                   departamentoEventos);
    bEv.setOrderBy("c.idpessoa, c.idprocesso, departamento, e.tipo desc, c.evento");
    const auto eventos = abrir(bEv, false);

    const bool publica = getRegimeEmpresa().isPublica();
    for (main->First(); !main->Eof(); main->Next())
    {
        const int pessoa = static_cast<int>(main->FieldByName("id").AsInteger());
        const int idProc = static_cast<int>(main->FieldByName("idprocesso").AsInteger());
        const std::string depto = main->FieldByName("departamento").AsString();
        const bool regimeProprio = publica && main->FieldByName("codVinculo").AsString() == "30";
        b.basePrev = regimeProprio ? "PPNO" : "PSNO";
        b.prevFerias = regimeProprio ? "PPFE" : "PSFE";
        b.prev13 = regimeProprio ? "PP13" : "PS13";
        processos->Locate("id", Variant(int64_t{idProc}));
        // Lines and bases of one share stay within its department: the events come ordered by department.
        const auto naParte = [&] {
            return !eventos->Eof() && eventos->FieldByName("idpessoa").AsInteger() == pessoa &&
                   eventos->FieldByName("idprocesso").AsInteger() == idProc &&
                   eventos->FieldByName("departamento").AsString() == depto;
        };
        const auto novaPagina = [&](int copia) {
            feedPessoa(b, *main, *processos, copia);
            tmpContraCheque.Edit();
            tmpContraCheque.FieldByName("indCopia").Clear();
            tmpContraCheque.Post();
        };
        for (int copia = 1; copia <= copias; ++copia)
        {
            if (!eventos->Locate("idpessoa;idprocesso;departamento",
                                 {Variant(int64_t{pessoa}), Variant(int64_t{idProc}), Variant(depto)}))
                eventos->Last(), eventos->Next();
            novaPagina(copia);
            int linhas = 0;
            while (naParte() && eventos->FieldByName("tipo").AsString() != "B")
            {
                tmpVerbas.Append();
                tmpVerbas.FieldByName("id").setAsInteger(fContador);
                tmpVerbas.FieldByName("idPessoa").setAsInteger(pessoa);
                tmpVerbas.FieldByName("codHierarquia").setAsString(main->FieldByName("codHierarquia").AsString());
                for (const char* campo :
                     {"referencia", "valor", "idProcesso", "tipoFolha", "evento", "nome", "complemento", "tipo"})
                    tmpVerbas.FieldByName(campo).setValue(eventos->FieldByName(campo).Value());
                tmpVerbas.Post();
                ++linhas;
                eventos->Next();
                if (naParte() && linhas == linhasPagina && eventos->FieldByName("tipo").AsString() != "B")
                {
                    novaPagina(copia);
                    linhas = 0;
                }
            }
            TBases t = b.somarBases(*eventos, naParte, idProc, fConexao);
            gravarTotais(t, main->FieldByName("remuneracao").Value(), true);
        }
    }
    for (TDataSet* ds : std::initializer_list<TDataSet*>{&tmpContraCheque, &tmpVerbas})
        ds->First();
}
